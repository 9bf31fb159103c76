#!/usr/bin/env bash
# Measures how much of a core the game takes while it stands on its title
# screen: starts it on the demo content with SDL's dummy drivers and a private
# data folder, lets it settle, then reads its CPU time from /proc over a
# window and prints the whole process's share and each thread's.
#
#   tools/idle_cpu.sh [seconds=20] [program=build/release/silvaquen] [settle=3]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
program="$(realpath "${2:-build/release/silvaquen}")"
settle="${3:-3}"
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"

(cd demo && exec "$program") >"$home/out.log" 2>&1 &
pid=$!
stop() { kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap 'stop; rm -rf "$home"' EXIT
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "the program ended early:" >&2; cat "$home/out.log" >&2; exit 1; }

# utime + stime in clock ticks of each thread, "tid name ticks" per line. The
# name sits in parentheses and may hold spaces; the fields after it are fixed.
sample() {
  local stat
  for stat in /proc/"$pid"/task/*/stat; do
    sed -E 's/^([0-9]+) \((.*)\) (.*)$/\1 \2|\3/' "$stat" 2>/dev/null |
      awk -F'|' '{ split($2, f, " "); n = split($1, h, " "); name = h[2]; for (i = 3; i <= n; ++i) name = name "_" h[i];
                   print h[1], name, f[12] + f[13] }'
  done
}

before="$(sample)"
sleep "$seconds"
after="$(sample)"
ticks="$(getconf CLK_TCK)"

awk -v before="$before" -v secs="$seconds" -v hz="$ticks" '
  BEGIN { n = split(before, lines, "\n"); for (i = 1; i <= n; ++i) { split(lines[i], f, " "); start[f[1]] = f[3] } }
  { used = $3 - ($1 in start ? start[$1] : 0); total += used
    printf "  thread %-8s %-20s %6.2f%%\n", $1, $2, 100 * used / hz / secs }
  END { printf "idle CPU over %d s: %.2f%% of a core\n", secs, 100 * total / hz / secs }' <<<"$after"
