#!/usr/bin/env bash
# The windowed game at rest: CPU share and resident memory of the lobby in an
# Xvfb window (whose only OpenGL is Mesa's software rasteriser), with the
# default renderer and with --renderer gpu.
#   bench/idle_window.sh [GAME [SECONDS]]   (default build/release/vornfruit, 3 s)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/vornfruit}
seconds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
  local label=$1
  shift
  # The start-up screen and its ad are past after 3 s; the app-open ad is
  # off so the lobby is what stands on screen.
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    game=$1 seconds=$2 data=$3; shift 3
    "$game" --data-dir "$data" --ads-a=appopen.fill=never "$@" 2>/dev/null & pid=$!
    sleep 3
    ticks() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
    a=$(ticks); sleep "$seconds"; b=$(ticks)
    rss=$(awk "/^VmRSS/ { print int(\$2 / 1024) }" /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    awk -v t="$((b - a))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v rss="$rss" \
      "BEGIN { printf \"%.1f %% of a core, %d MB resident\", 100 * t / hz / s, rss }"
  ' _ "$game" "$seconds" "$work/$label" "$@"
  echo " ($label; $(grep -ho 'renderer [a-z0-9]*' "$work/$label/vornfruit.log" | tail -n 1))"
}

measure default
measure gpu --renderer gpu
