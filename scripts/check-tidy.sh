#!/usr/bin/env bash
# Runs clang-tidy (the repo's .clang-tidy) over the sources of src/, app/ and
# tools/ in a configured build folder's compile_commands.json; exits 1 on any
# finding.   scripts/check-tidy.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-build/ci}"
cd "$ROOT"
TIDY=$(command -v clang-tidy-14 || true)
RUN=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$TIDY" ] || [ -z "$RUN" ]; then
  echo "check-tidy: clang-tidy-14 not found (scripts/setup.sh test installs it)" >&2
  exit 2
fi
[ -f "$BUILD/compile_commands.json" ] || { echo "check-tidy: configure $BUILD first" >&2; exit 2; }
# GCC-only flags in the compile commands mean nothing to clang.
"$RUN" -clang-tidy-binary "$TIDY" -p "$BUILD" -quiet -j "${VF_TIDY_JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-warning-option "$ROOT/(src|app|tools)/.*\.cpp$"
