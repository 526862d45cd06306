#!/usr/bin/env bash
# Builds the envelope decoder's libFuzzer target with clang 14 (build/fuzz) and runs it for a
# fixed count over the committed corpus. New inputs go to a scratch folder; the corpus stays as
# committed. Exits non-zero when the fuzzer finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_FUZZ=ON -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" --target envelope_fuzzer
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$build/server/envelope_fuzzer" -runs=200000 -seed=1 -max_len=4096 -timeout=10 \
  -artifact_prefix="$build/" "$scratch" tests/server/fuzz_corpus
