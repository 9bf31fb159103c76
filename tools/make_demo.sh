#!/usr/bin/env bash
# Regenerates the demo content in demo/ from code: tools/makedemo writes the
# pictures, fonts, sounds, data/data.xml and the game's data (resource list,
# task list, scenes), and tools/makepak packs the "Loading" group's files
# into demo/main.pak; tools/recordplaythrough then plays the whole game on
# that content and writes demo/playthrough.dmo and the milestone pictures the
# replay test compares with (tests/data/playthrough/). The output is the
# same, byte for byte, on every run (archive entries get one fixed file time).
# demo/ is made anew: everything in it but its README goes first, so a file
# left there by a run of the game never survives a remake. The list of the
# files made (tests/data/playthrough/demo_files.txt) lets a test find any
# file in demo/ that this script does not make.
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
find demo -mindepth 1 -maxdepth 1 ! -name README.md -exec rm -rf {} +
"$build/tools/makedemo" demo "$staging"
# makepak stores each file's time: pin it so the archive does not change.
find "$staging" -type f -exec touch -d "2026-01-01 00:00:00 UTC" {} +
"$build/tools/makepak" demo/main.pak "$staging"

# The recorded play-through of the whole game, played on the content above.
"$build/tools/recordplaythrough" demo demo/playthrough.dmo -shots=tests/data/playthrough

# Every file made above, README excluded, one path a line below demo/.
(cd demo && find . -type f ! -path ./README.md | sed 's|^\./||' | LC_ALL=C sort) > tests/data/playthrough/demo_files.txt
