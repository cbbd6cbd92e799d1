#!/usr/bin/env bash
# Installs the Debian packages that are missing, for a purpose:
#   scripts/setup.sh play   building and running the game (scripts/play.sh)
#   scripts/setup.sh test   that, plus the tests, sanitizers, fuzzing,
#                           benchmarks and package checks (scripts/test.sh)
# Run as root (or with sudo); otherwise it prints the one command to run.
set -euo pipefail

purpose=${1:-test}
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  librsvg2-dev libfontconfig-dev fonts-wqy-microhei
  libsqlite3-dev sqlite3 nettle-dev
  libcli11-dev libspdlog-dev nlohmann-json3-dev
)
case "$purpose" in
  play) ;;
  test)
    PACKAGES+=(
      libgtest-dev libgmock-dev libbenchmark-dev  # the suite and the benchmarks
      clang libclang-rt-14-dev                    # fuzz targets and their sanitizer runtime
      clang-format-14 clang-tidy-14               # the format check and the lint
      xvfb xauth                                  # a display for the idle measurement
      chromium                                    # renders the math report's page in a test
      desktop-file-utils appstream lintian dpkg-dev file librsvg2-bin man-db  # the package checks
    )
    ;;
  *)
    echo "usage: scripts/setup.sh play|test" >&2
    exit 2
    ;;
esac

source "$(dirname "${BASH_SOURCE[0]}")/packages-lib.sh"
ensure_packages "${PACKAGES[@]}"
