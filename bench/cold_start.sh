#!/usr/bin/env bash
# Cold start of the window: from exec to the first frame that takes input, for the home
# screen and for the play screen opened directly (--frames 1: the run ends right after
# that frame), and the play screen loaded from home in a running window (play pressed to
# the play screen's first frame, from the "screen shown" line the window logs).
#
# usage: bench/cold_start.sh BUILD_DIR [RUNS]      (a Release build; RUNS defaults to 9)
# Needs Xvfb and xdotool (scripts/install-deps.sh). Uses the display in $DISPLAY when one is
# set, else starts a virtual one of its own. Prints medians and the largest peak memory.
set -eu

build=$1 runs=${2:-9}
exe=$build/app/police-station
[ -x "$exe" ] || { echo "no program at $exe"; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is needed"; exit 2; }
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "Xvfb is needed without a display"; exit 2; }
  Xvfb -displayfd 3 -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
fi

# A player who has agreed to the terms already: the home screen opens without the panel.
prefs='{"version": 1, "values": {"CONSENT_AGREEMENT": {"string": "12/24/2026 09:00:00"}}}'

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# One run: milliseconds from exec to exit, and the peak memory in KiB.
timed_run() {
  local start end
  echo "$prefs" >"$work/prefs.json"
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/peak" "$exe" --quiet --frames 1 --prefs "$work/prefs.json" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(cat "$work/peak")"
}

for screen in "" "Scenes/MainScene"; do
  args=()
  [ -n "$screen" ] && args=(--screen "$screen")
  timed_run "${args[@]}" >/dev/null  # the files in the page cache, as on a second start
  : >"$work/runs"
  for _ in $(seq "$runs"); do timed_run "${args[@]}" >>"$work/runs"; done
  wall=$(cut -d' ' -f1 "$work/runs" | median)
  peak=$(cut -d' ' -f2 "$work/runs" | sort -n | tail -n 1)
  echo "cold start ${screen:-home}: median ${wall} ms, peak $((peak / 1024)) MiB ($runs runs)"
done

# Play pressed on home: the button is 300 x 300 reference pixels, 60 above the bottom edge,
# in the middle, on a canvas that scales by 2/3 at 1280 x 720.
: >"$work/play"
for _ in $(seq "$runs"); do
  echo "$prefs" >"$work/prefs.json"
  "$exe" --frames 3000 --prefs "$work/prefs.json" >"$work/window.log" 2>&1 &
  pid=$!
  for _ in $(seq 400); do grep -q "first frame shown" "$work/window.log" && break; sleep 0.02; done
  read -r w h < <(sed -n 's/.*first frame shown: a window of \([0-9]*\) x \([0-9]*\).*/\1 \2/p' "$work/window.log")
  wid=$(xdotool search --name "Monster Police Station" | head -n 1)
  scale=$(awk -v w="$w" -v h="$h" 'BEGIN {s = (w / 1920 + h / 1080) / 2; print s}')
  x=$((w / 2)) y=$(awk -v h="$h" -v s="$scale" 'BEGIN {printf "%d", h - (60 + 150) * s}')
  start=$(date +%s%N)
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  for _ in $(seq 2000); do grep -q "screen shown: 'MainScene'" "$work/window.log" && break; sleep 0.002; done
  end=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  grep -q "screen shown: 'MainScene'" "$work/window.log" || { echo "the play screen did not open"; cat "$work/window.log"; exit 1; }
  echo $(((end - start) / 1000000)) >>"$work/play"
done
echo "play screen from home: median $(median <"$work/play") ms ($runs runs)"
