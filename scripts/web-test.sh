#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web/):
# installs what is missing (emscripten, chromium, node and the test's npm
# packages), saves screenshots and figures in build/web-test/, prints
# "N passed, N failed" last and exits non-zero on any failure.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$ROOT/scripts/web-lib.sh"
OUT="$ROOT/build/web-test"
mkdir -p "$OUT"

fail_setup() {
  echo "web-test: $1" >&2
  echo "0 passed, 1 failed"
  exit 1
}

ensure_packages chromium || fail_setup "cannot install chromium"
# Any node with npm will do (Debian's, or one installed otherwise).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  ensure_packages nodejs npm || fail_setup "cannot install nodejs and npm"
fi
web_build "$ROOT" || fail_setup "the page did not build"

cd "$ROOT/tests/web" || fail_setup "tests/web is missing"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  # Only the test's own pinned packages; puppeteer-core brings no browser.
  npm ci --no-audit --no-fund --loglevel=error >&2 || fail_setup "npm ci failed in tests/web"
fi

# Page weight as a browser fetches it compressed.
(
  cd "$ROOT/build/web" || exit 0
  total=0
  for f in game.wasm game.js page.js index.html fonts/* assets/*; do
    [ -f "$f" ] || continue
    total=$((total + $(gzip -9 -c "$f" | wc -c)))
  done
  raw=$(du -cb game.wasm game.js page.js index.html fonts/* assets/* | tail -1 | cut -f1)
  echo "page weight: $raw bytes, $total bytes gzip-compressed"
) | tee "$OUT/weight.txt"

timeout 300 node browser-test.mjs "$ROOT/build/web" "$OUT"
rc=$?
[ $rc -eq 124 ] && echo "0 passed, 1 failed"
exit $rc
