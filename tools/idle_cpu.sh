#!/usr/bin/env bash
# Measures how much of a core the game takes while it stands on its title
# screen: starts it on the demo content with SDL's dummy drivers and a private
# data folder, lets it settle, then reads its CPU time from /proc over a
# window and prints the whole process's share and each thread's, with how
# often it wakes and what one wake-up costs.
#
#   tools/idle_cpu.sh [seconds=20] [program=build/release/silvaquen] [settle=3] [switches...]
# Switches go to the program: -playlocation measures the game screen
# standing still, -device3d=software|opengl a drawing device. With
# SILVA_IDLE_DISPLAY=1 it runs in a window on $DISPLAY (say under xvfb-run)
# instead of on the dummy video driver. SILVA_IDLE_INPUT is a command run
# once the program has settled (say xdotool clicks into the main menu),
# after which it settles again before the window. SILVA_IDLE_SETTINGS holds
# settings lines the program finds at its start (say "Is3D=dword:0" for the
# 2D path instead of the 3D device).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
program="$(realpath "${2:-build/release/silvaquen}")"
settle="${3:-3}"
shift $(( $# < 3 ? $# : 3 ))
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export SDL_AUDIODRIVER=dummy
[ "${SILVA_IDLE_DISPLAY:-0}" = 1 ] || export SDL_VIDEODRIVER=dummy
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
# A runtime folder of its own: the game's one-copy lock lives there, so a
# copy the user runs neither stops this one nor is stopped by it.
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -n "${SILVA_IDLE_SETTINGS:-}" ]; then
  mkdir -p "$XDG_CONFIG_HOME/Hollowmere/Silvaquen"
  printf '[SOFTWARE\\Silvaquen]\n%s\n' "$SILVA_IDLE_SETTINGS" >"$XDG_CONFIG_HOME/Hollowmere/Silvaquen/settings.ini"
fi

(cd demo && exec "$program" "$@") >"$home/out.log" 2>&1 &
pid=$!
stop() { kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap 'stop; rm -rf "$home"' EXIT
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "the program ended early:" >&2; cat "$home/out.log" >&2; exit 1; }
if [ -n "${SILVA_IDLE_INPUT:-}" ]; then
  bash -c "$SILVA_IDLE_INPUT"
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early:" >&2; cat "$home/out.log" >&2; exit 1; }
fi

# Per thread "tid name ns wakeups": time on a CPU in nanoseconds (schedstat,
# or utime + stime in clock ticks where the kernel keeps no schedstat) and
# the times it went to sleep by itself, each of which ends in a wake-up. The
# name sits in parentheses and may hold spaces; the fields after it are fixed.
ticks="$(getconf CLK_TCK)"
sample() {
  local task ns name
  for task in /proc/"$pid"/task/*; do
    name="$(tr ' ' '_' <"$task/comm" 2>/dev/null)" || continue
    if [ -r "$task/schedstat" ]; then
      ns="$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)" || continue
    else
      ns="$(sed -E 's/^.*\) //' "$task/stat" 2>/dev/null |
            awk -v hz="$ticks" '{ printf "%.0f", ($12 + $13) * 1e9 / hz }')" || continue
    fi
    echo "${task##*/} $name $ns $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)"
  done
}

before="$(sample)"
sleep "$seconds"
after="$(sample)"

awk -v before="$before" -v secs="$seconds" '
  BEGIN { n = split(before, lines, "\n")
          for (i = 1; i <= n; ++i) { split(lines[i], f, " "); start[f[1]] = f[3]; woke[f[1]] = f[4] } }
  { used = $3 - ($1 in start ? start[$1] : 0); wakes = $4 - ($1 in woke ? woke[$1] : 0)
    total += used; allWakes += wakes
    printf "  thread %-8s %-20s %6.2f%% %8.1f wake-ups/s %8.1f us each\n", $1, $2, 100 * used / 1e9 / secs,
           wakes / secs, (wakes > 0 ? used / 1e3 / wakes : 0) }
  END { printf "idle CPU over %d s: %.2f%% of a core, %.1f wake-ups/s, %.1f us of CPU per wake-up\n", secs,
               100 * total / 1e9 / secs, allWakes / secs, (allWakes > 0 ? total / 1e3 / allWakes : 0) }' <<<"$after"
