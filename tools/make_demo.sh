#!/usr/bin/env bash
# Regenerates the demo content in demo/ from code: tools/makedemo writes the
# pictures, fonts, sounds, data/data.xml and the game's data (resource list,
# task list, scenes), and tools/makepak packs the "Loading" group's files
# into demo/main.pak; tools/recordplaythrough then plays the whole game on
# that content and writes demo/playthrough.dmo and the milestone pictures the
# replay test compares with (tests/data/playthrough/). The output is the
# same, byte for byte, on every run (archive entries get one fixed file time).
#   tools/make_demo.sh [build folder]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
source tools/deps.sh
if [ ! -f "$build/build.ninja" ]; then
  silva_build "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "${SILVA_JOBS:-$(nproc)}" --target makedemo makepak recordplaythrough

staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
rm -rf demo/data demo/images demo/sounds demo/fonts demo/loc demo/main.pak
"$build/tools/makedemo" demo "$staging"
# makepak stores each file's time: pin it so the archive does not change.
find "$staging" -type f -exec touch -d "2026-01-01 00:00:00 UTC" {} +
"$build/tools/makepak" demo/main.pak "$staging"

# The recorded play-through of the whole game, played on the content above.
"$build/tools/recordplaythrough" demo demo/playthrough.dmo -shots=tests/data/playthrough
