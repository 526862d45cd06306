#!/usr/bin/env bash
# Builds the balance fights in the benchmarks' Release tree and runs them (CTest label balance):
# every chapter's entry line-up against its stages. Each chapter prints its stage lines and run time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BALANCE_BUILD:-build/bench}  # the benchmarks' Release tree
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON >/dev/null
cmake --build "$build" --target balance_tests root
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" -L balance --output-on-failure -V -j "${BALANCE_JOBS:-4}" "$@"
