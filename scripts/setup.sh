#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Run as root (or with sudo); otherwise it prints the one command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  librsvg2-dev libfontconfig-dev fonts-wqy-microhei
  libsqlite3-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev chromium
  clang libclang-rt-14-dev xvfb desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  # A desktop user: sudo asks for the password once; without sudo, say what to run.
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "vornfruit: missing packages: ${missing[*]}" >&2
    echo "vornfruit: run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

echo "vornfruit: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
