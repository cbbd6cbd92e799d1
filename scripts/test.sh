#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the suite with
# warnings as errors, the same suite under AddressSanitizer + UBSan and under
# ThreadSanitizer, the soak run, and the fuzz targets for a bounded time.
#   scripts/test.sh           everything (what CI runs)
#   scripts/test.sh --quick   just the suite in the ci build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
source scripts/ci-lib.sh

quick=0
[ "${1:-}" = "--quick" ] && quick=1

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
VF_TALLY=$(mktemp)
export VF_TALLY
trap 'rm -f "$VF_TALLY"' EXIT

step "format check (.clang-format)"
bash scripts/check-format.sh

step "build and test (warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
run_suite ci

if [ "$quick" = 0 ]; then
  step "lint (.clang-tidy) over src/ app/ tools/"
  bash scripts/check-tidy.sh build/ci
  bash scripts/ci-extra.sh
fi
print_tally
