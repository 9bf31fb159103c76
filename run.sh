#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it with the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
silva_install_missing
silva_build build/release -DCMAKE_BUILD_TYPE=Release -DSILVA_BUILD_TESTS=OFF -DSILVA_BUILD_BENCH=OFF
cd demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found: starting under xvfb-run."
  exec xvfb-run -a ../build/release/silvaquen "$@"
fi
exec ../build/release/silvaquen "$@"
