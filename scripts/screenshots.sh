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
# The texts' pictures start from a save of 2,000 coins (below the maximum bet)
# whose spins-until-reward counter is far off, as the game itself writes it.
low_credit_save() {
  mkdir -p "$1"
  chmod 700 "$1"
  sqlite3 "$1/prefs.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,
    ivalue INTEGER, svalue TEXT); INSERT INTO prefs VALUES('Vorn_Credit', 1, NULL, '2000'), ('Ads_cnt', 0, 50, NULL);"
}
low_credit_save "$data/texts-en"
low_credit_save "$data/texts-zh"
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-texts.txt --seed 7 \
  --data-dir "$data/texts-en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-texts-zh.txt --seed 7 \
  --data-dir "$data/texts-zh" --lang zh_TW
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-settings.txt --seed 7 \
  --data-dir "$data/settings-en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-settings-zh.txt --seed 7 \
  --data-dir "$data/settings-zh" --lang zh_TW
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-history.txt --seed 7 \
  --data-dir "$data/history-en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-history-zh.txt --seed 7 \
  --data-dir "$data/history-zh" --lang zh_TW
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-keys.txt --seed 7 \
  --data-dir "$data/keys-en" --lang en_US
SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script docs/scenarios/readme-keys-zh.txt --seed 7 \
  --data-dir "$data/keys-zh" --lang zh_TW
echo "pictures written to docs/img/"
