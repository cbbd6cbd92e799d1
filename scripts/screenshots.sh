#!/usr/bin/env bash
# Renders the README's pictures into docs/img/ with the software renderer (no
# display needed), by playing docs/scenarios/readme-shots.txt with a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target vornfruit
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs/img
# Each run starts from a fresh save, like a first launch.
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-shots.txt --seed 7 \
  --data-dir "$data/en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-shots-zh.txt --seed 7 \
  --data-dir "$data/zh" --lang zh_TW
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-keys.txt --seed 7 \
  --data-dir "$data/keys-en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-keys-zh.txt --seed 7 \
  --data-dir "$data/keys-zh" --lang zh_TW
echo "pictures written to docs/img/"
