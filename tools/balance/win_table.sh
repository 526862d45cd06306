#!/usr/bin/env bash
# Prints the campaign's win-rate table: every chapter's entry line-up against the chapter's
# stages and the next chapter's boss, five seeds each, from the balance fights of the Release
# tree. Usage: tools/balance/win_table.sh [chapter...]   (all chapters when none is given)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BALANCE_BUILD:-build/bench}  # the benchmarks' Release tree
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON >/dev/null
cmake --build "$build" --target balance_tests root >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
chapters=("$@")
[ ${#chapters[@]} -eq 0 ] && chapters=(1 2 3 4 5 6 7 8)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for c in "${chapters[@]}"; do
  "$build/tests/balance/balance_tests" --gtest_filter="*Chapter$c" 2>/dev/null >"$out/$c.txt" &
done
wait
for c in "${chapters[@]}"; do
  awk -f tools/balance/table.awk "$out/$c.txt"
done
