#!/usr/bin/env bash
# Installs what is missing, builds, starts the local database with the demo
# association (first start only loads it) and opens the program on it.
# Without a display the program runs on a virtual one and a screenshot of
# its first window is saved under .local/. A database server this script
# started is stopped again when the program ends. Ctrl-C (or closing the
# window) ends the program; the script then exits with its status.
set -euo pipefail
cd "$(dirname "$0")"
root="$(pwd)"

export ORVANTA_CONFIG="${ORVANTA_CONFIG:-$root/config/orvanta.ini}"
dbdir="$root/.local/db"
# The port the program would connect to (ORVANTA_DB_PORT, else [db] port of
# the settings as the program reads them); the program is then given the
# port the server was started on, so the two cannot differ.
source scripts/settings.sh
port="$(setting db port)"
if [ -z "${ORVANTA_DB_PORT+set}" ] && [ -n "$port" ] && ! [[ "$port" =~ ^[1-9][0-9]{0,4}$ && "$port" -le 65535 ]]; then
  echo "The port in [db] of $ORVANTA_CONFIG must be a port number from 1 to 65535, not \"$port\"." >&2
  exit 2
fi
port="${port:-3306}"
export ORVANTA_DB_PORT="$port"
# A port another program holds (a database server of the system) is told at
# once, not after the install and the build.
bash scripts/dbserver.sh check "$dbdir" "$port" ORVANTA_DB_PORT

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the program: the tests and the benchmark are built by ./test.sh.
# ORVANTA_BUILD_JOBS limits the compile jobs (default: all processors).
cmake --build build -j "${ORVANTA_BUILD_JOBS:-$(nproc)}" --target orvanta

started_here=1
if mariadb-admin --no-defaults --socket="$dbdir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
  started_here=0   # someone else's run is using it: leave it running
fi
ORVANTA_DBSERVER_PORT_SETTING=ORVANTA_DB_PORT bash scripts/dbserver.sh start "$dbdir" "$port"
cleanup() {
  if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ "$started_here" = 1 ]; then
    bash "$root/scripts/dbserver.sh" stop "$dbdir" || true
    echo "Local database server stopped."
  else
    echo "The local database server was already running and is left running;" \
         "stop it with: bash scripts/dbserver.sh stop .local/db"
  fi
}
trap cleanup EXIT
# The program's account with its rights on the association's database only
# (every start, so that a database set up by an older script loses the
# rights it no longer needs).
bash scripts/dbserver.sh setup "$dbdir" kvn404
if [ ! -f "$dbdir/.loaded" ]; then
  bash scripts/dbserver.sh load "$dbdir" kvn404 db/schema.sql db/reference.sql db/demo.sql
  touch "$dbdir/.loaded"
  echo "Local database loaded with the demo association."
fi

export LANG="${LANG:-C.UTF-8}"
# The web view's browser engine refuses to run as root inside its sandbox.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The first free display from :77 on, or exactly the one asked for.
  source scripts/virtual-display.sh
  if [ -n "${ORVANTA_XVFB_DISPLAY:-}" ]; then
    wanted="${ORVANTA_XVFB_DISPLAY#:}"
    if ! [[ "$wanted" =~ ^[0-9]+$ ]]; then
      echo "ORVANTA_XVFB_DISPLAY must be a display number such as :77, not \"$ORVANTA_XVFB_DISPLAY\"." >&2
      exit 1
    fi
    start_virtual_display "$wanted" "$wanted" || {
      echo "Choose another with ORVANTA_XVFB_DISPLAY, or unset it to take the first free one from :77." >&2
      exit 1
    }
  else
    start_virtual_display 77 176 || exit 1
  fi
  xvfb="$VIRTUAL_DISPLAY_PID"
  export DISPLAY="$VIRTUAL_DISPLAY"
  echo "No display: the program runs on the virtual display $DISPLAY (Xvfb); Ctrl-C ends it."
  # In the background, where a script's programs ignore Ctrl-C, the program
  # takes it all the same: Ctrl-C ends the program first, and its display
  # and the database server only after it (see cleanup), so it never loses
  # its display while it runs.
  env --default-signal=INT ./build/orvanta "$@" &
  app=$!
  stopping=""
  # Ctrl-C, or a signal sent to this script alone, is passed on to the program.
  trap 'stopping=1; kill -INT "$app" 2>/dev/null || true' INT
  trap 'stopping=1; kill -TERM "$app" 2>/dev/null || true' TERM HUP
  # The screenshot once the first window is drawn; a signal cuts the wait.
  sleep "${ORVANTA_SCREENSHOT_DELAY:-4}" &
  pause=$!
  wait "$pause" 2>/dev/null || true
  kill "$pause" 2>/dev/null || true
  if [ -z "$stopping" ] && kill -0 "$app" 2>/dev/null; then
    import -window root "$root/.local/screenshot.png" && echo "Screenshot saved to .local/screenshot.png"
  fi
  # The program's own exit status (130 after Ctrl-C); a signal to this
  # script ends the wait, which then goes on until the program has ended.
  status=0
  wait "$app" || status=$?
  while kill -0 "$app" 2>/dev/null; do
    status=0
    wait "$app" || status=$?
  done
  exit "$status"
else
  status=0
  ./build/orvanta "$@" || status=$?
  exit "$status"
fi
