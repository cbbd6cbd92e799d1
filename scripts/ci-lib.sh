# Shared by scripts/test.sh and scripts/ci-extra.sh: run one ctest preset and
# add its counts to the run's tally, so the run can end with one summary line.
step() { printf '\n=== %s\n' "$*"; }

run_suite() {
  local preset=$1 log
  log=$(mktemp)
  ctest --preset "$preset" -j "$(nproc)" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  # ctest's closing line: "100% tests passed, 0 tests failed out of 455"
  local line total failed
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  failed=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  if [ -n "${VF_TALLY:-}" ] && [ -n "$total" ]; then
    echo "$preset $((total - failed)) $failed" >>"$VF_TALLY"
  fi
  return "$rc"
}

# Adds a runner's closing "N passed, N failed" line from a log to the tally.
tally_line() {
  local name=$1 line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$2" | tail -n 1)
  [ -n "${VF_TALLY:-}" ] && [ -n "$line" ] || return 0
  echo "$name $(sed -E 's/^([0-9]+) passed, ([0-9]+) failed.*/\1 \2/' <<<"$line")" >>"$VF_TALLY"
}

print_tally() {
  [ -n "${VF_TALLY:-}" ] && [ -s "$VF_TALLY" ] || return 0
  awk '{ printf "  %-6s %d passed, %d failed\n", $1, $2, $3; p += $2; f += $3 }
       END { printf "\nsummary: %d passed, %d failed\n", p, f }' "$VF_TALLY"
}
