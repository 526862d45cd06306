#!/usr/bin/env bash
# The server under many keep-alive clients at once (loopback only, a few seconds a round): builds
# the Release server and the load tool in build/bench and runs 127, 128, 129 and 256 clients, then
# a stop with them connected, against one request thread and against the default pool. Exits
# non-zero on a stall or a slow stop.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=ON >/dev/null
cmake --build "$build" --target gameserver serverload root
for threads in 1 default; do
  echo "== request threads: $threads"
  extra=()
  [ "$threads" = default ] || extra=(--threads "$threads")
  timeout 120 "$build/tools/serverload/serverload" --server "$build/server/gameserver" --root "$build/root" \
    --clients 127,128,129,256 --seconds 2 "${extra[@]}"
done
