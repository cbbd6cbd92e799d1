#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite with
# warnings as errors, the same suite under AddressSanitizer + UBSan and under
# ThreadSanitizer, the soak run, and the fuzz targets for a bounded time.
#   scripts/test.sh           everything (what CI runs)
#   scripts/test.sh --quick   just the suite in the ci build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

step() { printf '\n=== %s\n' "$*"; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

step "build and test (warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
[ "$quick" = 1 ] && exit 0

if [ -x scripts/ci-extra.sh ]; then
  bash scripts/ci-extra.sh
fi
