#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test in two
# configurations: Release, and a build with the address and undefined-behaviour
# sanitizers. Pass ctest arguments to narrow the run, e.g. ./test.sh -L util
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
silva_install_missing
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Tests that run the whole application read and write its settings and data;
# they get a home of their own, so the user's settings are never touched.
test_home="$PWD/build/test-home"
rm -rf "$test_home"
mkdir -p "$test_home/config" "$test_home/data" "$test_home/cache"
export XDG_CONFIG_HOME="$test_home/config" XDG_DATA_HOME="$test_home/data" XDG_CACHE_HOME="$test_home/cache"
jobs="$(nproc)"

# Runs one part of a build's tests; on a failure the failed tests run once
# more, alone, so their output stands at the end of the log.
# The second argument is a command to run ctest under, or "-" for none.
run_part() {
  local dir="$1"; shift
  local wrap=()
  [ "$1" != "-" ] && read -r -a wrap <<< "$1"
  shift
  if (cd "$dir" && "${wrap[@]}" ctest --output-on-failure -j "$jobs" "$@"); then return 0; fi
  echo "== Failed tests of $dir, run again alone"
  (cd "$dir" && "${wrap[@]}" ctest --rerun-failed --output-on-failure) || true
  return 8
}

# The gl tests draw with OpenGL: they run on a virtual X display (Mesa's
# llvmpipe), every other test with SDL's dummy video driver.
run_tests() {
  local dir="$1"; shift
  local result=0
  run_part "$dir" - -LE gl "$@" || result=$?
  # The X and D-Bus client libraries keep allocations for the life of the
  # process, which the leak checker would count against the gl tests.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    run_part "$dir" "env -u SDL_VIDEODRIVER xvfb-run -a" -L gl "$@" || result=$?
  return $result
}

echo "== Release build"
# run.sh configures the same Release folder without tests or benchmarks:
# switch them on.
silva_build build/release -DCMAKE_BUILD_TYPE=Release -DSILVA_BUILD_TESTS=ON -DSILVA_BUILD_BENCH=ON
run_tests build/release "$@"

echo "== Sanitizer build (address, undefined)"
silva_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILVA_SANITIZE=ON -DSILVA_BUILD_TESTS=ON -DSILVA_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/asan "$@"
