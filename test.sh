#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test in two
# configurations: Release, and a build with the address and undefined-behaviour
# sanitizers. Pass ctest arguments to narrow the run, e.g. ./test.sh -L util
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
silva_install_missing
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

echo "== Release build"
silva_build build/release -DCMAKE_BUILD_TYPE=Release
(cd build/release && ctest --output-on-failure -j "$jobs" "$@")

echo "== Sanitizer build (address, undefined)"
silva_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILVA_SANITIZE=ON -DSILVA_BUILD_BENCH=OFF
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" "$@")
