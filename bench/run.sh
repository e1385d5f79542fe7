#!/usr/bin/env bash
# Builds the program, starts a private MariaDB on its own port, generates the
# benchmark province and times the main road's heavy steps; with --prints it
# writes every printed list of the province as PDFs instead and reports the
# smallest text of each.
#   ORVANTA_BENCH_DB_PORT  server port (default 23307)
#   ORVANTA_BUILD_JOBS     parallel compile jobs (default: all processors)
#   ORVANTA_PRINT_PDF      folder for the printed result lists (default .local/bench-pdf,
#                          emptied of its PDFs first)
#   ORVANTA_BENCH_ONLY     time only the steps whose name holds this text
#   ORVANTA_BENCH_RUNS     timed runs per step (at least 5)
#   ORVANTA_BENCH_SCALE    the province this many times as large (a whole number, default 1);
#                          the measured category and event stay as they are
#   ORVANTA_BENCH_FAR_PORT port of the first delaying link (default: server port + 1);
#                          the next links listen on the ports after it
#   ORVANTA_BENCH_DELAY_MS delay of each direction of each link, a list (default
#                          "10,25": round trips of 20 and 50 ms); 0 times loopback only
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
dbdir="$root/.local/bench-db"
port="${ORVANTA_BENCH_DB_PORT:-23307}"
# A port another program holds is told at once, not after the install and
# the build.
bash scripts/dbserver.sh check "$dbdir" "$port" ORVANTA_BENCH_DB_PORT
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${ORVANTA_BUILD_JOBS:-$(nproc)}" --target orvanta_bench
# The server holds the whole province in memory, as a server set up for its
# database would: at ORVANTA_BENCH_SCALE=10 the tables take about 150 MB, more
# than MariaDB's default buffer pool of 128 MB, and the steps would time the
# pages read back from disk after each large scan instead of their statements.
ORVANTA_DBSERVER_PORT_SETTING=ORVANTA_BENCH_DB_PORT \
  bash scripts/dbserver.sh start "$dbdir" "$port" --innodb-buffer-pool-size=512M
proxy_pid=""
cleanup() {
  if [ -n "$proxy_pid" ]; then kill "$proxy_pid" 2>/dev/null || true; fi
  bash "$root/scripts/dbserver.sh" stop "$dbdir" || true
}
trap cleanup EXIT
bash scripts/dbserver.sh setup "$dbdir" kvn404
# The steps run with the program's account; its database is made by the
# server's administrator (root on the server's socket).
export ORVANTA_TEST_DB_DIR="$dbdir"
export ORVANTA_CONFIG="$root/config/orvanta.ini" ORVANTA_DB_HOST=127.0.0.1 ORVANTA_DB_PORT="$port"
export ORVANTA_DB_SOCKET=""
if [ -z "${ORVANTA_PRINT_PDF:-}" ]; then
  export ORVANTA_PRINT_PDF="$root/.local/bench-pdf"
  mkdir -p "$ORVANTA_PRINT_PDF"
  rm -f "$ORVANTA_PRINT_PDF"/*.pdf
fi
mkdir -p "$ORVANTA_PRINT_PDF"
delays="${ORVANTA_BENCH_DELAY_MS:-10,25}"
[[ "$delays" =~ ^[0-9]+(\.[0-9]+)?(,[0-9]+(\.[0-9]+)?)*$ ]] || {
  echo "ORVANTA_BENCH_DELAY_MS: a list of delays in ms, such as 10,25" >&2; exit 1; }
if [ "$delays" != "0" ]; then
  # Every step runs again through a proxy that delays each direction, as a
  # server in another city would answer; one port per delay.
  far_port="${ORVANTA_BENCH_FAR_PORT:-$((port + 1))}"
  coproc PROXY { exec /usr/bin/python3 -u bench/delay_proxy.py "$far_port" "$port" "$delays"; }
  proxy_pid=$PROXY_PID
  read -r -t 10 ready <&"${PROXY[0]}" || ready=""
  [ "$ready" = "ready" ] || { echo "the delaying proxy did not start" >&2; exit 1; }
  export ORVANTA_BENCH_FAR_PORT="$far_port" ORVANTA_BENCH_DELAY_MS="$delays"
  IFS=, read -r -a each <<<"$delays"
  for i in "${!each[@]}"; do
    echo "${each[$i]} ms each way: port $((far_port + i))"
  done
fi
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
./build/bench/orvanta_bench "$@"
