#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it with the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
silva_install_missing
# Only the game and the libraries it links are built; the tools, tests and
# benchmarks are test.sh's. A tree test.sh configured keeps its options, so
# the tests are not switched off and rebuilt by turns.
if [ ! -f build/release/CMakeCache.txt ]; then
  silva_configure build/release -DCMAKE_BUILD_TYPE=Release -DSILVA_BUILD_TESTS=OFF -DSILVA_BUILD_BENCH=OFF
fi
echo "Building the game only (silvaquen and its libraries); ./test.sh builds the tools, tests and benchmarks."
cmake --build build/release -j "${SILVA_JOBS:-$(nproc)}" --target silvaquen
cd demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found: starting under xvfb-run."
  exec xvfb-run -a ../build/release/silvaquen "$@"
fi
exec ../build/release/silvaquen "$@"
