# Sourced by run.sh (and its test): starts a virtual X display (Xvfb) on a
# display number nobody uses.
#
# start_virtual_display FIRST LAST: starts Xvfb on the first free display
# number from FIRST to LAST and sets VIRTUAL_DISPLAY (":N") and
# VIRTUAL_DISPLAY_PID. A number is taken when its lock file or its socket
# exists; when another server takes a number between that look and the start,
# this Xvfb gives up and the next number is tried. Returns 1, saying so on
# standard error, when no number in the range could be had.

virtual_display_taken() {
  [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ]
}

start_virtual_display() {
  local first="$1" last="$2" n pid i
  VIRTUAL_DISPLAY=""
  VIRTUAL_DISPLAY_PID=""
  for ((n = first; n <= last; n++)); do
    if virtual_display_taken "$n"; then continue; fi
    Xvfb ":$n" -screen 0 1280x900x24 >/dev/null 2>&1 &
    pid=$!
    # Ready when its socket is there and the lock file names this server
    # (not another one that took the number at the same moment).
    for ((i = 0; i < 100; i++)); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
        VIRTUAL_DISPLAY=":$n"
        VIRTUAL_DISPLAY_PID="$pid"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$first" = "$last" ]; then
    echo "Display :$first is taken by another X server or Xvfb could not start there." >&2
  else
    echo "No virtual display could be started: displays :$first to :$last are taken or Xvfb failed on each." >&2
  fi
  return 1
}
