#!/usr/bin/env bash
# Builds the benchmarks in Release without sanitizers and runs each once with a short minimum
# time. Figures are printed, never judged; docs/performance.md keeps the reference numbers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON >/dev/null
cmake --build "$build"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for exe in $(find "$build/bench" -mindepth 2 -maxdepth 2 -type f -executable | sort); do
  echo "== $(basename "$exe")"
  "$exe" --benchmark_min_time=0.05 || echo "(benchmark $(basename "$exe") failed; not judged)"
done
