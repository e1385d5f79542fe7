#!/usr/bin/env bash
# run.sh without a display, with the program itself: Ctrl-C (SIGINT to the
# script's whole process group, as a terminal sends it), or SIGINT sent to
# the script alone, ends the program before its virtual display, so the
# program never reports a broken X11 connection; run.sh exits with the
# program's status (130) and leaves nothing running, neither the display
# nor the database server.
# The script runs in a copy of the checkout whose install and build are
# stubs (nothing is installed or built); its build/orvanta is the program of
# the test build.
# usage: test_run_stop.sh SOURCE_DIR PROGRAM
set -uo pipefail
src="$1" program="$2"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
tmp="$(mktemp -d)"
copy="$tmp/copy"
pid=""

# The processes of process group $1.
group_members() {
  local f stat
  for f in /proc/[0-9]*/stat; do
    { stat="$(<"$f")"; } 2>/dev/null || continue
    set -- "$1" ${stat##*) }
    [ "$4" != "$1" ] || echo "${f//[^0-9]/}"
  done
}

cleanup() {
  if [ -n "$pid" ]; then kill -TERM -- "-$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  bash "$copy/scripts/dbserver.sh" stop "$copy/.local/db" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$copy/build" "$tmp/bin"
cp -r "$src/run.sh" "$src/scripts" "$src/config" "$src/db" "$copy/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$copy/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"
ln -s "$program" "$copy/build/orvanta"

# The database server's port: the first free one from the spare port + 35
# (the spare port's others are taken by other tests; README.md).
base="${ORVANTA_TEST_SPARE_PORT:-$((${ORVANTA_DB_PORT:-23306} + 10))}"
port=""
for p in $(seq $((base + 35)) $((base + 39))); do
  if ! (: <>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port="$p"; break; fi
done
[ -n "$port" ] || { echo "FAIL: no free port from $((base + 35))"; exit 1; }

# stop_run HOW: starts run.sh in a process group of its own, waits for its
# screenshot, then sends SIGINT (HOW: group or script) and waits for it to
# end; sets rc and out. Should the test end first, a watchdog outside it
# ends run.sh (which then ends the program, the display and the server).
run=0
stop_run() {
  run=$((run + 1))
  rm -f "$copy/.local/screenshot.png"
  set -m
  (cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ORVANTA_CONFIG \
    -u ORVANTA_XVFB_DISPLAY PATH="$tmp/bin:$PATH" ORVANTA_DB_PORT="$port" ORVANTA_SCREENSHOT_DELAY=3 \
    bash copy/run.sh >"$tmp/out" 2>&1 9>&-) &
  pid=$!
  set +m
  local stat
  stat="$(<"/proc/$pid/stat")"
  set -- ${stat##*) }
  mkfifo "$tmp/watch$run"
  (setsid bash "$src/tests/support/server_watchdog.sh" "$pid" "${20}" <"$tmp/watch$run" >/dev/null 2>&1 &)
  exec 9>"$tmp/watch$run"

  for _ in $(seq 2400); do
    grep -q "Screenshot saved" "$tmp/out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "Screenshot saved" "$tmp/out"; then
    fail "$1: run.sh took no screenshot: $(cat "$tmp/out")"
  elif [ "$1" = group ]; then
    kill -INT -- "-$pid"
  else
    kill -INT "$pid"
  fi
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"
  rc=$?
  # Whatever run.sh left behind in its group, given time to end.
  for _ in $(seq 100); do [ -z "$(group_members "$pid")" ] && break; sleep 0.1; done
  left="$(group_members "$pid")"
  echo release >&9
  exec 9>&-
  [ -z "$left" ] || kill -KILL $left 2>/dev/null
  pid=""
  out="$(cat "$tmp/out")"
}

for how in group script; do
  stop_run "$how"
  [ "$rc" = 130 ] || fail "$how: run.sh exited with $rc, not 130: $out"
  [[ "$out" != *"X11 connection broke"* ]] || fail "$how: the program lost its display: $out"
  [ -z "$left" ] || fail "$how: left running: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null; echo; done)"
  [ -s "$copy/.local/screenshot.png" ] || fail "$how: no screenshot"
  [[ "$out" == *"Local database server stopped."* ]] || fail "$how: the database server was not stopped: $out"
done

if [ "$failed" = 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; exit 1; fi
