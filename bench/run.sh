#!/usr/bin/env bash
# Builds the program, starts a private MariaDB on its own port, generates the
# benchmark province and times the main road's heavy steps.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target orvanta_bench
dbdir="$root/.local/bench-db"
port="${ORVANTA_BENCH_DB_PORT:-33307}"
bash scripts/dbserver.sh start "$dbdir" "$port"
trap 'bash "$root/scripts/dbserver.sh" stop "$dbdir" || true' EXIT
bash scripts/dbserver.sh setup "$dbdir" kvn404
export ORVANTA_CONFIG="$root/config/orvanta.ini" ORVANTA_DB_HOST=127.0.0.1 ORVANTA_DB_PORT="$port"
export ORVANTA_PRINT_PDF="${ORVANTA_PRINT_PDF:-$root/.local/bench-pdf}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$ORVANTA_PRINT_PDF"
./build/bench/orvanta_bench
