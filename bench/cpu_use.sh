#!/bin/sh
# CPU use, peak memory and frame rate of mglide at the default settings in a
# 640 x 480 Xvfb screen, after the automatic detail has settled.
#
#   bench/cpu_use.sh [MGLIDE] [MEASURE_S] [SETTLE_MAX_S]
#
# MGLIDE defaults to build/mglide. The program runs from a fresh directory
# (a new settings file with the defaults) on a private X display. It counts as
# settled once two frame-rate readings in a row lie within 2 of the target of
# 20 (the dead band of the automatic detail), or after SETTLE_MAX_S seconds.
# Then, over MEASURE_S seconds (default 60), the CPU time of mglide and of
# the X server is read from /proc/<pid>/stat as percent of one core. The
# frame rate is the number of frame waits (one clock_nanosleep a frame, the
# program's only sleep) in 10 s, counted with strace on the program's thread.
set -eu

MGLIDE=$(realpath "${1:-build/mglide}")
MEASURE_S=${2:-60}
SETTLE_MAX_S=${3:-900}
TARGET=20

for tool in Xvfb strace; do
  command -v "$tool" >/dev/null || { echo "cpu_use: $tool is needed" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/mg_cpu_use.XXXXXX)
XPID=""
MPID=""
cleanup() {
  [ -n "$MPID" ] && kill "$MPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# A display number nobody uses.
DISPLAY_NUMBER=71
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 640x480x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
  sleep 0.5
done

cp "$MGLIDE" "$WORK/mglide"
(cd "$WORK" && DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy exec ./mglide \
  >"$WORK/mglide.out" 2>"$WORK/mglide.err") &
MPID=$!
sleep 2
kill -0 "$MPID" 2>/dev/null || { cat "$WORK/mglide.err" >&2; exit 1; }

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Frames per second over 10 s: the program's frame waits.
frame_rate() {
  timeout -s INT 10 strace -c -e trace=clock_nanosleep,nanosleep -p "$MPID" 2>&1 |
    awk '/nanosleep/ { calls += $4 } END { printf "%.1f\n", calls / 10 }'
}

within_band() { awk -v r="$1" -v t="$TARGET" 'BEGIN { exit !(r >= t - 2 && r < t + 3) }'; }

start=$(date +%s)
in_band=0
while :; do
  rate=$(frame_rate)
  elapsed=$(($(date +%s) - start))
  echo "settling: ${elapsed}s, ${rate} fps"
  if within_band "$rate"; then in_band=$((in_band + 1)); else in_band=0; fi
  [ "$in_band" -ge 2 ] && break
  [ "$elapsed" -ge "$SETTLE_MAX_S" ] && { echo "not settled after ${elapsed}s"; break; }
  sleep 5
done

HZ=$(getconf CLK_TCK)
m0=$(cpu_ticks "$MPID"); x0=$(cpu_ticks "$XPID"); t0=$(date +%s.%N)
sleep "$MEASURE_S"
m1=$(cpu_ticks "$MPID"); x1=$(cpu_ticks "$XPID"); t1=$(date +%s.%N)
rate=$(frame_rate)

awk -v m=$((m1 - m0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v hz="$HZ" 'BEGIN {
  s = t1 - t0
  printf "mglide:   %.2f %% of one core over %.0f s\n", 100 * m / hz / s, s
  printf "X server: %.2f %% of one core over %.0f s\n", 100 * x / hz / s, s
}'
echo "mglide peak resident memory: $(awk '/VmHWM/ { print $2, $3 }' "/proc/$MPID/status")"
echo "frame rate: $rate fps (target $TARGET)"
