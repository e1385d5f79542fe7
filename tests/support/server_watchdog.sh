#!/usr/bin/env bash
# Ends a test's private server once the test is gone, however the test ended
# (a failed check, an abort, kill -9, the test runner's timeout).
#   server_watchdog.sh PID START [FOLDER]
# Started by ServerWatchdog (server_watchdog.cpp) outside the test's process
# tree, its standard input one end of a socket whose other end only the test
# holds. A line "release" means the test stops the server itself: nothing is
# done. The end of input without it means the test died: process PID, when it
# is still the one that started at START (clock ticks after boot, field 22 of
# /proc/PID/stat, so that a number taken again by another process is left
# alone), gets SIGTERM, and SIGKILL when it has not ended within five seconds;
# then FOLDER (the server's data), when given, is removed.
set -u
pid="$1" start="$2" folder="${3:-}"

# The start time of process $1, failing when it is gone or a zombie.
started() {
  local stat
  stat="$(<"/proc/$1/stat")" 2>/dev/null || return 1
  # The name in parentheses may hold spaces; the fields after it do not.
  set -- ${stat##*) }
  [ "$1" != Z ] || return 1
  echo "${20}"
}
running() { [ "$(started "$pid" 2>/dev/null)" = "$start" ]; }

if IFS= read -r line && [ "$line" = release ]; then
  exit 0
fi
if running; then
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do
    running || break
    sleep 0.1
  done
  if running; then
    kill -KILL "$pid" 2>/dev/null
    sleep 0.2
  fi
fi
if [ -n "$folder" ] && ! running; then
  rm -rf -- "$folder"
fi
