#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test in two
# configurations: Release, and a build with the address and undefined-behaviour
# sanitizers. Pass ctest arguments to narrow the run, e.g. ./test.sh -L util
# SILVA_JOBS limits the build's and ctest's parallel jobs (default: all cores).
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
jobs="${SILVA_JOBS:-$(nproc)}"

# Tests that need a real window: they run on a virtual X server, the rest on
# SDL's dummy drivers.
window_labels="realwindow|gl"

# ctest_step <dir> <ctest args...>: runs tests of one build (through the
# command in `runner`, if any); on a failure the failed tests run once more,
# alone, so their output stands at the end of the log.
# What failed is named again at the very end of the log (failed_log), where a
# log cut to its tail still shows it.
runner=()
failed_log="$PWD/build/failed-steps.txt"
rm -f "$failed_log"
ctest_step() {
  local dir="$1"; shift
  if (cd "$dir" && "${runner[@]}" ctest --output-on-failure -j "$jobs" "$@"); then return 0; fi
  { echo "$dir, ctest $*:"; sed 's/^/  /' "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || echo "  (no test ran)"; } >> "$failed_log"
  echo "== Failed tests of $dir, run again alone"
  (cd "$dir" && "${runner[@]}" ctest --rerun-failed --output-on-failure) || true
  return 8
}

# Runs the tests of one build: those needing a window under xvfb-run without
# the dummy video driver, then all others. ctest excludes a test only when it
# matches every -LE, so a -LE of the caller joins ours in one expression.
run_tests() {
  local dir="$1"; shift
  local args=() exclude="$window_labels"
  while [ $# -gt 0 ]; do
    case "$1" in
      -LE|--label-exclude) exclude="$exclude|$2"; args+=("$1" "$2"); shift 2 ;;
      *) args+=("$1"); shift ;;
    esac
  done
  local status=0
  (
    unset SDL_VIDEODRIVER
    runner=(xvfb-run -a)
    # The system's libraries (D-Bus, the driver) keep allocations for the life
    # of the process: the leak checker skips those, and only those.
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/tools/lsan_window.supp"
    ctest_step "$dir" -L "$window_labels" --no-tests=ignore "${args[@]}"
  ) || status=$?
  local rest=()
  set -- "${args[@]}"
  while [ $# -gt 0 ]; do
    case "$1" in
      -LE|--label-exclude) shift 2 ;;
      *) rest+=("$1"); shift ;;
    esac
  done
  ctest_step "$dir" -LE "$exclude" "${rest[@]}" || status=$?
  return $status
}

elapsed() { echo "== $1 took $(( SECONDS - $2 )) s"; }

start=$SECONDS
# The sanitizer build runs beside the Release build and its tests at idle
# priority: it gets only the processor time they leave unused (a link or a
# last long compile holding one core, a test waiting for its child or its
# window), and the cores to itself once they are done. Its output goes to a
# log that is shown when the Release tests are over.
asan_log="$PWD/build/asan-build.log"
echo "== Sanitizer build (address, undefined) starts at idle priority, output in $asan_log"
set -m
(
  chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1 || renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
  silva_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILVA_SANITIZE=ON -DSILVA_BUILD_TESTS=ON -DSILVA_BUILD_BENCH=OFF
  echo "== Sanitizer build ended $(( SECONDS - start )) s after the start"
) < /dev/null > "$asan_log" 2>&1 &
asan_build=$!
set +m
# Its own process group: a failed Release build or an interrupt ends it too.
trap 'kill -- "-$asan_build" 2>/dev/null || true' EXIT

echo "== Release build"
# run.sh configures the same Release folder without tests or benchmarks:
# switch them on.
silva_build build/release -DCMAKE_BUILD_TYPE=Release -DSILVA_BUILD_TESTS=ON -DSILVA_BUILD_BENCH=ON
elapsed "Release build" $start
step=$SECONDS
status=0
run_tests build/release "$@" || status=$?
elapsed "Release tests" $step

step=$SECONDS
echo "== Sanitizer build (address, undefined): waiting for it"
# Back to normal priority: on a machine that others share, an idle build would
# wait behind all their work.
for pid in $(pgrep -g "$asan_build" || true); do
  chrt --other -p 0 "$pid" >/dev/null 2>&1 || renice -n 0 -p "$pid" >/dev/null 2>&1 || true
done
build_status=0
wait "$asan_build" || build_status=$?
cat "$asan_log"
elapsed "Waiting for the sanitizer build" $step
if [ $build_status -ne 0 ]; then
  echo "== Sanitizer build failed ($build_status)"
  exit $build_status
fi
step=$SECONDS
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/asan "$@" || status=$?
elapsed "Sanitizer tests" $step
elapsed "All of test.sh" $start
if [ -s "$failed_log" ]; then
  echo "== Failed:"
  cat "$failed_log"
fi
exit $status
