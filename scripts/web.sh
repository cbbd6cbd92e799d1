#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ and serves it on
# 127.0.0.1, printing the address to open. --build-only: build, do not serve.
# --port N: serve on port N (default 8640).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$ROOT/scripts/web-lib.sh"

serve=1
port=8640
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

web_build "$ROOT"
echo "vornfruit: page built in $ROOT/build/web"
[ "$serve" -eq 1 ] || exit 0

echo "vornfruit: playing at http://127.0.0.1:$port/  (Ctrl+C stops the server)"
cd "$ROOT/build/web"
exec python3 -m http.server "$port" --bind 127.0.0.1
