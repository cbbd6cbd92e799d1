#!/bin/sh
# Lists the src/ files (and functions) one player action enters: Space pressed
# until the taken win is counted into the credit (the test
# SpaceSpinsAndTheTakenWinIsCountedIntoTheCredit). Builds an instrumented
# Debug test binary in BUILD (default build/trace) and traces that test from
# its Space press to its end.
# usage: scripts/trace/space-to-credit.sh [BUILD]
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/trace}
mkdir -p "$BUILD"
cc -O1 -c "$ROOT/scripts/trace/entry_hook.c" -o "$BUILD/entry_hook.o"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVF_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-finstrument-functions -finstrument-functions-exclude-file-list=/usr/" \
    "-DCMAKE_EXE_LINKER_FLAGS=$BUILD/entry_hook.o" > /dev/null
rm -f "$BUILD/vornfruit_tests_table"
# The test list step may fail on an instrumented binary; the binary is what is needed.
cmake --build "$BUILD" -j 6 --target vornfruit_tests_table > "$BUILD/trace-build.log" 2>&1 || true
B=$BUILD/vornfruit_tests_table
BODY=$(nm "$B" | grep 'SpaceSpinsAndTheTakenWin.*TestBody' | awk '{print $1}')
START=$(nm -C "$B" | grep ' KeyRouting::Handle\[abi:cxx11\](std::basic_string_view' | awk '{print $1}')
TRACE_OUT=$BUILD/entered.txt TRACE_BODY=$BODY TRACE_START=$START "$B" \
    --gtest_filter='*SpaceSpinsAndTheTakenWin*' > /dev/null
sed 's/^/0x/' "$BUILD/entered.txt" | addr2line -C -f -e "$B" | paste - - |
    awk -F'\t' -v root="$ROOT/" '{split($2, a, ":"); sub(root, "", a[1]); print a[1] "\t" $1}' |
    grep '^src/' | sort > "$BUILD/entered-functions.txt"
cut -f1 "$BUILD/entered-functions.txt" | sort | uniq -c
echo "$(cut -f1 "$BUILD/entered-functions.txt" | sort -u | wc -l) files," \
    "$(cut -f1 "$BUILD/entered-functions.txt" | xargs -n1 dirname | sort -u | wc -l) folders;" \
    "functions in $BUILD/entered-functions.txt"
