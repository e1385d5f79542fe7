#pragma once

// A test's bound on how long some work may take is set for a normal build.
// AddressSanitizer and UndefinedBehaviorSanitizer (ORVANTA_SANITIZE) make
// such work about ten times slower (reading an xls sheet: 2 to 8 ms against
// 25 to 135 ms on a busy machine), so a sanitized build stretches the bound
// by this factor; a fault that costs seconds still fails it.
#ifdef ORVANTA_SANITIZED
inline constexpr int kTimeBoundScale = 10;
#else
inline constexpr int kTimeBoundScale = 1;
#endif
