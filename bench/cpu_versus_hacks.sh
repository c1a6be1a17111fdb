#!/usr/bin/env bash
# CPU use and peak memory of mglide beside two XScreenSaver hacks, popsquares
# (at 20 frames a second, --delay 50000) and swirl (its defaults), all
# side by side in one run, each on an X server (Xvfb) of its own: in a
# 640 x 480 window and full screen at 1920 x 1080 (mglide --fullscreen, the
# hacks on the root window).
#
#   bench/cpu_versus_hacks.sh [MGLIDE] [MEASURE_S] [SETTLE_MAX_S]
#
# MGLIDE defaults to build/mglide; it runs from a fresh directory each (a
# new settings file with the defaults). The measurement starts once both
# mglides have settled: two frame-rate readings in a row within the dead band
# of the automatic detail around the target of 20 (or after SETTLE_MAX_S
# seconds, default 900). Then over MEASURE_S seconds (default 60) the CPU time
# of every program and of its X server is read from /proc/<pid>/stat, as
# percent of one core; the peak resident memory is each program's VmHWM.
# mglide's frame rate is its frame waits in 10 s, counted with strace: the
# one poll a frame with a time-out (the window system's replies are waited
# for without one). The machine's load average is
# printed too: CPU time per process holds on a busy machine, but not exactly.
#
# A fourth program at each size, "mglide-whole", is mglide on its plain
# whole-page presentation (MGLIDE_WHOLE_PAGES=1), for comparison.
# MGLIDE_FULL_SCREEN=--root measures both mglides at 1920 x 1080 in hack
# mode, on the root window as the hacks are, instead of full screen in their
# own windows.
set -euo pipefail

MGLIDE=$(realpath "${1:-build/mglide}")
MEASURE_S=${2:-60}
SETTLE_MAX_S=${3:-900}
TARGET=20
HACKS=/usr/libexec/xscreensaver

for tool in Xvfb strace "$HACKS/popsquares" "$HACKS/swirl"; do
  command -v "$tool" >/dev/null || {
    echo "cpu_versus_hacks: $tool is needed (scripts/bootstrap installs it)" >&2
    exit 2
  }
done

WORK=$(mktemp -d /tmp/mg_cpu_versus_hacks.XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# One run: NAME SIZE DISPLAY XPID PID, by index.
NAMES=() SIZES=() XPIDS=() RUNPIDS=()

# Starts an Xvfb of the size WxH on a display number nobody uses; sets DISPLAY_NUMBER and XPID.
start_x_server() {
  DISPLAY_NUMBER=${DISPLAY_NUMBER:-70}
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
  while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
  done
  Xvfb ":$DISPLAY_NUMBER" -screen 0 "${1}x24" -nolisten tcp >"$WORK/xvfb$DISPLAY_NUMBER.log" 2>&1 &
  XPID=$!
  PIDS+=("$XPID")
  for _ in $(seq 20); do
    [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && return
    sleep 0.5
  done
  echo "cpu_versus_hacks: Xvfb :$DISPLAY_NUMBER did not start" >&2
  exit 1
}

# start NAME SIZE COMMAND...: the command on an X server of its own, from a directory of its own.
start() {
  local name=$1 size=$2
  shift 2
  start_x_server "$size"
  local dir="$WORK/$name-$size"
  mkdir "$dir"
  case $name in mglide*) cp "$MGLIDE" "$dir/mglide" ;; esac
  (cd "$dir" && DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy exec "$@" >out.txt 2>err.txt) &
  PIDS+=("$!")
  NAMES+=("$name") SIZES+=("$size") XPIDS+=("$XPID") RUNPIDS+=("$!")
}

start mglide 640x480 ./mglide
start mglide-whole 640x480 env MGLIDE_WHOLE_PAGES=1 ./mglide
start popsquares 640x480 "$HACKS/popsquares" --delay 50000 -geometry 640x480
start swirl 640x480 "$HACKS/swirl" -geometry 640x480
start mglide 1920x1080 ./mglide "${MGLIDE_FULL_SCREEN:---fullscreen}"
start mglide-whole 1920x1080 env MGLIDE_WHOLE_PAGES=1 ./mglide "${MGLIDE_FULL_SCREEN:---fullscreen}"
start popsquares 1920x1080 "$HACKS/popsquares" --delay 50000 --root
start swirl 1920x1080 "$HACKS/swirl" --root
sleep 2
for i in "${!RUNPIDS[@]}"; do
  kill -0 "${RUNPIDS[$i]}" 2>/dev/null || {
    echo "cpu_versus_hacks: ${NAMES[$i]} at ${SIZES[$i]} did not start:" >&2
    cat "$WORK/${NAMES[$i]}-${SIZES[$i]}/err.txt" >&2
    exit 1
  }
done

# Frames per second over 10 s: the program's frame waits.
frame_rate() {
  { timeout -s INT 10 strace -e trace=poll -p "$1" 2>&1 || true; } |
    awk '/^poll\(/ && match($0, /, [0-9]+\) +=/) { ++waits } END { printf "%.1f\n", waits / 10 }'
}
within_band() { awk -v r="$1" -v t="$TARGET" 'BEGIN { exit !(r >= t - 2 && r < t + 3) }'; }

MGLIDES=()
declare -A IN_BAND
for i in "${!NAMES[@]}"; do
  case ${NAMES[$i]} in mglide*) MGLIDES+=("$i") IN_BAND[$i]=0 ;; esac
done
start_s=$(date +%s)
while :; do
  settled=1
  for i in "${MGLIDES[@]}"; do
    [ "${IN_BAND[$i]}" -ge 2 ] && continue
    rate=$(frame_rate "${RUNPIDS[$i]}")
    if within_band "$rate"; then IN_BAND[$i]=$((IN_BAND[$i] + 1)); else IN_BAND[$i]=0; fi
    [ "${IN_BAND[$i]}" -ge 2 ] || settled=0
    echo "settling: $(($(date +%s) - start_s)) s, ${NAMES[$i]} at ${SIZES[$i]}: $rate fps"
  done
  [ "$settled" -eq 1 ] && break
  [ $(($(date +%s) - start_s)) -ge "$SETTLE_MAX_S" ] && { echo "not settled after $SETTLE_MAX_S s"; break; }
  sleep 5
done

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

declare -A BEFORE
for i in "${!RUNPIDS[@]}"; do
  BEFORE[p$i]=$(cpu_ticks "${RUNPIDS[$i]}")
  BEFORE[x$i]=$(cpu_ticks "${XPIDS[$i]}")
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
t0=$(date +%s.%N)
sleep "$MEASURE_S"
t1=$(date +%s.%N)
REPORT="$WORK/report"
for i in "${!RUNPIDS[@]}"; do
  echo "${SIZES[$i]} ${NAMES[$i]} $(($(cpu_ticks "${RUNPIDS[$i]}") - BEFORE[p$i])) \
$(($(cpu_ticks "${XPIDS[$i]}") - BEFORE[x$i])) \
$(awk '/VmHWM/ { print $2 }' "/proc/${RUNPIDS[$i]}/status")" >>"$REPORT"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
rates=""
for i in "${MGLIDES[@]}"; do rates="$rates ${NAMES[$i]} ${SIZES[$i]}: $(frame_rate "${RUNPIDS[$i]}") fps;"; done

echo
echo "over $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", b - a }') s; load average before $load_before, after $load_after"
echo "mglide's frame rate (target $TARGET):$rates"
awk -v s="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v hz="$(getconf CLK_TCK)" '
  {
    size[NR] = $1; name[NR] = $2
    program[NR] = 100 * $3 / hz / s; server[NR] = 100 * $4 / hz / s; rss[NR] = $5 / 1024
    total[$1 " " $2] = program[NR] + server[NR]
  }
  END {
    printf "%-10s %-11s %9s %9s %9s %9s %14s\n", "screen", "program", "program%", "X server%", "sum%", "peak MB", "mglide/this"
    for (i = 1; i <= NR; ++i) {
      ratio = total[size[i] " mglide"] / (program[i] + server[i] > 0 ? program[i] + server[i] : 1e-9)
      printf "%-10s %-11s %9.2f %9.2f %9.2f %9.1f %14.2f\n", size[i], name[i], program[i], server[i],
             program[i] + server[i], rss[i], ratio
    }
  }' "$REPORT"
