#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it with the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
silva_install_missing
# A tree test.sh configured keeps its options: only the game is built, so
# the tests are not switched off and rebuilt by turns.
if [ -f build/release/CMakeCache.txt ]; then
  cmake --build build/release -j "${SILVA_JOBS:-$(nproc)}" --target silvaquen
else
  silva_build build/release -DCMAKE_BUILD_TYPE=Release -DSILVA_BUILD_TESTS=OFF -DSILVA_BUILD_BENCH=OFF
fi
cd demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found: starting under xvfb-run."
  exec xvfb-run -a ../build/release/silvaquen "$@"
fi
exec ../build/release/silvaquen "$@"
