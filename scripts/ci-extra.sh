#!/usr/bin/env bash
# The longer checks, run by scripts/test.sh after the main suite: the suite
# under sanitizers, the soak run, the Debian package, the idle window and the
# fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ci-lib.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

step "suite under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
run_suite asan

step "suite under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
run_suite tsan

# The soak exits non-zero on any coin out of place: a frame whose store does not
# add up to what the player owns on show, or a kill that relaunches a coin over or short.
# A million spins in all, shared by one process per core (at least two), each
# with its own seed and data folder; any one failing fails the step.
soak_total=1000000
soak_runs=$(( jobs > 2 ? jobs : 2 ))
step "soak: $soak_total spins over $soak_runs seeds in parallel (release build)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target vornfruit
soak_pids=() soak_dirs=()
for ((i = 0; i < soak_runs; i++)); do
  spins=$(( soak_total / soak_runs + (i < soak_total % soak_runs ? 1 : 0) ))
  # In memory when the machine has it: the soak saves after every change, and
  # what it checks is the game's ledger, not the disk's speed.
  dir=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
  soak_dirs+=("$dir")
  ./build/release/vornfruit --headless --soak "$spins" --seed $((20261222 + i)) --data-dir "$dir/data" \
    >"$dir/out" 2>&1 &
  soak_pids+=($!)
done
soak_failed=0
for ((i = 0; i < soak_runs; i++)); do
  wait "${soak_pids[$i]}" || soak_failed=1
  cat "${soak_dirs[$i]}/out"
  rm -rf "${soak_dirs[$i]}"
done
[ "$soak_failed" -eq 0 ]

step "Debian package: built, validated, and the game run from it unpacked"
bash scripts/check-package.sh

step "the browser build played in headless Chromium"
web_log=$(mktemp)
set +e
bash scripts/web-test.sh 2>&1 | tee "$web_log"
web_rc=${PIPESTATUS[0]}
set -e
tally_line web "$web_log"
rm -f "$web_log"
[ "$web_rc" -eq 0 ]

step "the lobby at rest in a window (Xvfb): CPU share and memory"
bash bench/idle_window.sh build/release/vornfruit

step "fuzz targets (bounded time each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz_seconds=${VF_FUZZ_SECONDS:-60}
for target in build/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "--- $name (${fuzz_seconds}s)"
  "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
