/*
 * Converts a step's loopback, 20 ms and 50 ms targets into the target for any round trip, and
 * builds the two stock kinds of step.
 */
#include "bench/step.h"

double Step::TargetAt(double roundTripMs) const
{
    // With no 50 ms target, the 0 to 20 ms slope carries on: for an action step's 100 and 120,
    // that gives 120 + 20 × 1.5 = 150; at 10 ms the target is 110.
    const double at50 = target50Ms > 0 ? target50Ms : farTargetMs + (farTargetMs - targetMs) * 1.5;
    if (roundTripMs <= 0)
        return targetMs;
    if (roundTripMs <= 20)
        return targetMs + (farTargetMs - targetMs) * roundTripMs / 20;
    return farTargetMs + (at50 - farTargetMs) * (roundTripMs - 20) / 30;
}

Step ActionStep(const char* name, std::function<void()> prepare, std::function<bool()> run,
                std::function<bool()> check)
{
    return Step{name, 100, 120, std::move(prepare), std::move(run), std::move(check), 250, 4};
}

Step GridStep(const char* name, std::function<void()> prepare, std::function<bool()> run,
              std::function<bool()> check)
{
    return Step{name, 60, 150, std::move(prepare), std::move(run), std::move(check), 300, 4};
}
