#!/usr/bin/env bash
# run.sh's virtual display (scripts/virtual-display.sh) on real Xvfb servers:
# with a display already taken by another server, the next free number is
# started, answers as a display and is stopped by its pid; a range with every
# number taken, or a single taken number, gives up with a message and starts
# nothing.
# usage: test_virtual_display.sh SOURCE_DIR
set -uo pipefail
source "$1/scripts/virtual-display.sh"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap cleanup EXIT

# Numbers far from :77 and from other runs of this test.
base=$((300 + $$ % 500))

# Another X server holds the first free number from the base.
start_virtual_display "$base" $((base + 20)) || { echo "FAIL: no Xvfb could be started"; exit 1; }
taken="${VIRTUAL_DISPLAY#:}"
pids+=("$VIRTUAL_DISPLAY_PID")
virtual_display_taken "$taken" || fail "display :$taken is not seen as taken"

# From the taken number on, the next free one is started, and it is a display.
start_virtual_display "$taken" $((taken + 20)) || fail "no display started past :$taken"
picked="${VIRTUAL_DISPLAY#:}"
pids+=("$VIRTUAL_DISPLAY_PID")
[ -n "$picked" ] && [ "$picked" -gt "$taken" ] || fail "picked :$picked, not a number past :$taken"
[ "$(tr -d ' \n' < "/tmp/.X$picked-lock")" = "$VIRTUAL_DISPLAY_PID" ] || fail ":$picked is not the started server's"
# run.sh takes its screenshot there.
shot="$(mktemp --suffix=.png)"
DISPLAY=":$picked" import -window root "$shot" 2>/dev/null && [ -s "$shot" ] || fail ":$picked gave no screenshot"
rm -f "$shot"

# A taken number asked for by name, and a range whose every number is taken
# (:$taken to :$picked: the numbers between were taken when :$picked was
# chosen): refused with a message, nothing started.
err="$(mktemp)"
if start_virtual_display "$taken" "$taken" 2>"$err"; then pids+=("$VIRTUAL_DISPLAY_PID"); fail ":$taken accepted"; fi
grep -q "Display :$taken is taken" "$err" || fail "message for a taken display: $(cat "$err")"
[ -z "$VIRTUAL_DISPLAY$VIRTUAL_DISPLAY_PID" ] || fail "a refused start left $VIRTUAL_DISPLAY set"
if start_virtual_display "$taken" "$picked" 2>"$err"; then pids+=("$VIRTUAL_DISPLAY_PID"); fail "a free number in :$taken-:$picked"; fi
grep -q "displays :$taken to :$picked are taken" "$err" || fail "message for a taken range: $(cat "$err")"
rm -f "$err"

if [ "$failed" = 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; exit 1; fi
