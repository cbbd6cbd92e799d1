# Shared by scripts/web.sh and scripts/web-test.sh: installs the Debian
# packages the browser build needs and builds the page into build/web/.
# Source it; it defines functions only.

source "$(dirname "${BASH_SOURCE[0]}")/packages-lib.sh"

# The characters the game can show: printable ASCII and every other
# character written in the game's sources (its Chinese and English texts).
web_font_characters() {
  local root=$1
  python3 - "$root" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7f)}
chars.update("\u00a0\u2026\u00b7\u2014\u2013\u201c\u201d\u2018\u2019\u00d7")
for path in sorted((root / "src").rglob("*")):
    if path.suffix in (".cpp", ".h"):
        chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7f)
sys.stdout.write("".join(sorted(chars)))
PY
}

# web_build ROOT: builds the page into ROOT/build/web (index.html at its root).
web_build() {
  local root=$1
  local out="$root/build/web" obj="$root/build/web-obj"
  ensure_packages emscripten fonts-wqy-microhei fonttools python3-brotli python3 || return 1
  # Debian's emscripten needs its node modules (acorn, ...) from here.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  # Debian ships emscripten's system libraries prebuilt in a frozen cache
  # (/usr/share/emscripten/cache): nothing is built or fetched into it.
  mkdir -p "$out/assets" "$out/fonts"
  emcmake cmake -S "$root/src/backend/web" -B "$obj" -G Ninja -DVF_WEB_OUT="$out" >/dev/null || return 1
  cmake --build "$obj" -j "${VF_JOBS:-6}" || return 1

  cp "$root/src/backend/web/index.html" "$root/src/backend/web/page.js" "$out/"
  rm -f "$out"/assets/*.svg
  cp "$root"/assets/*.svg "$out/assets/"
  (cd "$root/assets" && ls ./*.svg | sed 's|^\./||; s|\.svg$||') |
    python3 -c 'import json,sys; print(json.dumps([l.strip() for l in sys.stdin if l.strip()]))' >"$out/assets/sprites.json"

  # The font: WenQuanYi Micro Hei from Debian, cut down to the game's
  # characters (the whole face is 5 MB).
  local font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  local chars="$obj/font-characters.txt"
  web_font_characters "$root" >"$chars"
  if [ ! -f "$out/fonts/wqy-microhei.woff2" ] || [ "$chars" -nt "$out/fonts/wqy-microhei.woff2" ]; then
    pyftsubset "$font" --font-number=0 --text-file="$chars" --flavor=woff2 \
      --output-file="$out/fonts/wqy-microhei.woff2" --layout-features='*' --no-hinting || return 1
  fi
}
