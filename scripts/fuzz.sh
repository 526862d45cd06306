#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (build/fuzz): the server's envelope decoder and the
# client's reply handling, and runs each for a fixed count over its committed corpus. New inputs
# go to a scratch folder; the corpora stay as committed. Exits non-zero when a fuzzer finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_FUZZ=ON -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" --target envelope_fuzzer reply_fuzzer
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$build/server/envelope_fuzzer" -runs=200000 -seed=1 -max_len=4096 -timeout=10 \
  -artifact_prefix="$build/" "$scratch" tests/server/fuzz_corpus
mkdir -p "$scratch/reply"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$build/tests/fuzz/reply_fuzzer" -runs="${REPLY_RUNS:-4000}" -seed=1 -max_len=4096 -timeout=20 \
  -artifact_prefix="$build/" "$scratch/reply" tests/fuzz/reply_corpus
