#!/usr/bin/env bash
# Screenshots of every page, inner page and window under each account type
# (admin, yz01, ez01, cp01, qsn01 and the login window) on the demo
# association, at the program's window size, as PNG files in a folder:
#
#   bash scripts/screenshots.sh [FOLDER]        (default .local/screenshots)
#
# It runs tests/layout/test_page_layout through ./test.sh (its private
# database server, ORVANTA_TEST_DB_PORT); the test also reports every
# control it finds cut off, covered or standing on a frame's line.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-.local/screenshots}"
mkdir -p "$out"
ORVANTA_SCREENSHOTS="$(cd "$out" && pwd)" ./test.sh -R '^test_page_layout$'
echo "Screenshots in $out"
