#!/usr/bin/env bash
# Screenshots of every page, inner page and window under each account type
# (admin, yz01, ez01, cp01, qsn01 and the login window) on the demo
# association, at the program's window size, as PNG files in a folder:
#
#   bash scripts/screenshots.sh [FOLDER]        (default .local/screenshots)
#
# It builds and runs tests/layout/test_page_layout on a private database
# server (port ORVANTA_TEST_DB_PORT, default 23306) and on a virtual display
# (Xvfb ORVANTA_XVFB_DISPLAY, default :77); the test also reports every
# control it finds cut off, covered or standing on a frame's line.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
out="$(mkdir -p "${1:-$root/.local/screenshots}" && cd "${1:-$root/.local/screenshots}" && pwd)"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${ORVANTA_BUILD_JOBS:-4}" --target test_page_layout

dbdir="$root/.local/screenshot-db"
port="${ORVANTA_TEST_DB_PORT:-23306}"
display="${ORVANTA_XVFB_DISPLAY:-:77}"
bash scripts/dbserver.sh stop "$dbdir" || true
rm -rf "$dbdir"
bash scripts/dbserver.sh start "$dbdir" "$port"
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; bash "$root/scripts/dbserver.sh" stop "$dbdir" || true' EXIT
bash scripts/dbserver.sh setup "$dbdir" kvn404
sleep 1

# The test makes its database as the server's administrator (root on the
# server's socket in this folder) and runs with the program's account.
export ORVANTA_TEST_DB_DIR="$dbdir"
export ORVANTA_CONFIG="$root/config/orvanta.ini"
export ORVANTA_DB_HOST=127.0.0.1
export ORVANTA_DB_PORT="$port"
export ORVANTA_DB_SOCKET=""
export ORVANTA_SOURCE_DIR="$root"
export ORVANTA_SCREENSHOTS="$out"
export DISPLAY="$display"
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8
status=0
./build/tests/layout/test_page_layout || status=$?
echo "Screenshots in $out"
exit "$status"
