#!/usr/bin/env bash
# Runs libFuzzer on one fuzz target and grows its saved corpus.
#   tools/fuzz.sh <label>_<name> [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; seconds="${2:-60}"
source tools/deps.sh
silva_install_missing clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSILVA_SANITIZE=ON -DSILVA_LIBFUZZER=ON -DSILVA_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "fuzz_$name"
mkdir -p "fuzz/corpus/$name"
build/fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len=65536 "fuzz/corpus/$name"
