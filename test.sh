#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB, runs every test
# offscreen and stops the server. Exits non-zero on any failure. Arguments go
# to ctest (./test.sh -R test_checkin runs one test).
set -euo pipefail
cd "$(dirname "$0")"
root="$(pwd)"

# A port another program holds is told at once, not after the install and
# the build.
dbdir="$root/.local/test-db"
port="${ORVANTA_TEST_DB_PORT:-23306}"
bash scripts/dbserver.sh check "$dbdir" "$port" ORVANTA_TEST_DB_PORT

bash scripts/install-deps.sh

# The build takes some 4 GB and the test servers some more; with the disk
# full the database server waits for space without a word, so say it first.
free_mb="$(df -Pm . | awk 'NR == 2 { print $4 }')"
if [ "${free_mb:-0}" -lt 6000 ]; then
  echo "warning: only ${free_mb} MB free on the disk of $root; the build and the tests need about 6000 MB" >&2
fi

# ORVANTA_SANITIZE=1 builds into build-sanitize with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite there: a memory fault,
# a leak of ours or undefined behaviour fails the test it happens in. The
# tests that start Qt WebEngine are checked a little less, for the engine's
# own faults (orvanta_starts_web_engine in tests/CMakeLists.txt, README.md).
build=build
sanitize=OFF
if [ "${ORVANTA_SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  sanitize=ON
  export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE="$sanitize" >/dev/null
# ORVANTA_BUILD_JOBS limits the compile jobs (default: all processors).
cmake --build "$build" -j "${ORVANTA_BUILD_JOBS:-$(nproc)}"
# A second pass: after a change to a form, ninja may judge an object up to
# date before the form's header is made again; the second pass rebuilds it.
cmake --build "$build" -j "${ORVANTA_BUILD_JOBS:-$(nproc)}"

bash scripts/dbserver.sh stop "$dbdir" || true
rm -rf "$dbdir"
ORVANTA_DBSERVER_PORT_SETTING=ORVANTA_TEST_DB_PORT bash scripts/dbserver.sh start "$dbdir" "$port"
trap 'bash "$root/scripts/dbserver.sh" stop "$dbdir" || true' EXIT
bash scripts/dbserver.sh setup "$dbdir" kvn404

# The tests run as the program does, with the program's account and its
# rights only; the fixture makes each test's database as the server's
# administrator (root on the server's socket in this folder).
export ORVANTA_TEST_DB_DIR="$dbdir"
export ORVANTA_CONFIG="$root/config/orvanta.ini"
export ORVANTA_DB_HOST=127.0.0.1
export ORVANTA_DB_PORT="$port"
export ORVANTA_DB_SOCKET=""
export ORVANTA_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen
export LANG=C.UTF-8
# The web view's browser engine refuses to run as root inside its sandbox.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"; fi

cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
