#!/usr/bin/env bash
# Builds the Debian package vornfruit_<version>_<arch>.deb from the release
# build and prints its path.
#   scripts/package.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# Only what the package holds; the tests and benchmarks are not in it.
cmake --build "$build" -j "$(nproc)" --target vornfruit vornfruit-math vornfruit_packaging_files
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/vornfruit_*.deb
