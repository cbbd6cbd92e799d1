#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: the
# metadata validators, lintian, then the game run from the unpacked package
# (a few frames headless and a screenshot), so a file left out fails here.
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh "$@" | tail -n 1)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/pkg"

fail() { echo "check-package: $*" >&2; exit 1; }
for f in usr/bin/vornfruit usr/bin/vornfruit-math usr/share/applications/vornfruit.desktop \
         usr/share/metainfo/vornfruit.metainfo.xml usr/share/icons/hicolor/scalable/apps/vornfruit.svg \
         usr/share/icons/hicolor/48x48/apps/vornfruit.png usr/share/icons/hicolor/256x256/apps/vornfruit.png \
         usr/share/man/man6/vornfruit.6.gz usr/share/man/man6/vornfruit-math.6.gz; do
  [ -s "$root/pkg/$f" ] || fail "missing from the package: /$f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0 || fail "no run-time dependencies worked out (Depends: $(dpkg-deb -f "$deb" Depends))"

appstreamcli validate --no-net "$root/pkg/usr/share/metainfo/vornfruit.metainfo.xml"
desktop-file-validate "$root/pkg/usr/share/applications/vornfruit.desktop"
# Lintian's verdict on a package built by CPack (not from a Debian source
# package): its errors fail the check; warnings are shown.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error --suppress-tags-from-file packaging/lintian-ignored "$deb"
fi
for page in vornfruit vornfruit-math; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/pkg/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null) || fail "$page.6 does not format"
  [ -z "$out" ] || fail "$page.6: $out"
done

# The installed game, from the unpacked tree: its pictures are found beside it.
game=$root/pkg/usr/bin/vornfruit
"$game" --version
"$game" --headless --frames 120 --data-dir "$root/data"
SDL_AUDIODRIVER=dummy "$game" --screenshot "$root/shot.png" --screenshot-frame 60 --data-dir "$root/data"
[ "$(head -c 8 "$root/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG screenshot"
"$root/pkg/usr/bin/vornfruit-math" --help >/dev/null
# Without its pictures it says so and stops.
mv "$root/pkg/usr/share/vornfruit/assets" "$root/assets-away"
if "$game" --screenshot "$root/none.png" --data-dir "$root/data" 2>"$root/err"; then fail "ran without its pictures"; fi
grep -q "share/vornfruit/assets" "$root/err" || fail "no line naming the folder tried: $(cat "$root/err")"
echo "package checks passed"
