#!/usr/bin/env bash
# Checks that the C++ sources follow the repo's .clang-format (clang-format 14)
# without changing them: lists each file that would change and exits 1.
#   scripts/check-format.sh [ROOT]   ROOT: the tree to check (default: this repo)
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"
FORMAT=$(command -v clang-format-14 || true)
if [ -z "$FORMAT" ]; then
  echo "check-format: clang-format-14 not found (scripts/setup.sh test installs it)" >&2
  exit 2
fi
[ -f .clang-format ] || { echo "check-format: no .clang-format in $ROOT" >&2; exit 2; }

bad=0
checked=0
while IFS= read -r -d '' file; do
  checked=$((checked + 1))
  if ! "$FORMAT" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "check-format: $file is not formatted"
    bad=$((bad + 1))
  fi
done < <(find src app tools tests bench fuzz -type d -name node_modules -prune -o \
           -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)

if [ "$bad" -gt 0 ]; then
  echo "check-format: $bad of $checked files differ from .clang-format (clang-format -i fixes them)"
  exit 1
fi
echo "check-format: $checked files follow .clang-format"
