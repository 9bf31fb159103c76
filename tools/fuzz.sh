#!/usr/bin/env bash
# Runs libFuzzer on one fuzz target and grows its saved corpus.
#   tools/fuzz.sh <label>_<name> [seconds] [libFuzzer options...]
# Options after the seconds go to libFuzzer as they are, for example
#   tools/fuzz.sh image_png 300 -rss_limit_mb=256 -timeout=1
# which fails on any input that needs more than 256 MB or one second.
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
source tools/deps.sh
silva_install_missing clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSILVA_SANITIZE=ON -DSILVA_LIBFUZZER=ON -DSILVA_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "${SILVA_JOBS:-$(nproc)}" --target "fuzz_$name"
mkdir -p "fuzz/corpus/$name"
build/fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len=65536 "$@" "fuzz/corpus/$name"
