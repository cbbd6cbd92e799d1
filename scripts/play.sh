#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it.
# Extra arguments go to the game (e.g. --lang en_US, --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target vornfruit
exec ./build/release/vornfruit "$@"
