#!/usr/bin/env bash
# Renders the README's pictures into docs/img/ with the software renderer (no
# display needed), by playing the docs/scenarios/readme-*.txt scripts with a
# fixed seed, each in English and in Traditional Chinese.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target vornfruit
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p docs/img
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
# Every other run starts from a fresh save, like a first launch.
for part in shots texts settings history keys; do
  SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script "docs/scenarios/readme-$part.txt" --seed 7 \
    --data-dir "$data/$part-en" --lang en_US
  SDL_AUDIODRIVER=dummy ./build/release/vornfruit --script "docs/scenarios/readme-$part-zh.txt" --seed 7 \
    --data-dir "$data/$part-zh" --lang zh_TW
done
echo "pictures written to docs/img/"
