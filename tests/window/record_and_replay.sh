#!/usr/bin/env bash
# Opens the game in a window on a virtual display (with a preference file of its own),
# drags the mug from the wall shelf to the floor with the mouse as a person would,
# records the session, and replays the recording headless twice: both replays must dump the same state, with the mug on the
# floor as in the window. The window's place and size are kept in the preference file,
# and a window opened again comes back at a size left there; a broken file gives the
# default and is kept aside.
#
# usage: record_and_replay.sh POLICE_STATION
# (the script calls itself with --in-display OUT inside the virtual display)
set -eu

if [ "${1:-}" = "--in-display" ]; then
  exe=$2 out=$3
  # The display's own libraries (dbus, the GL driver) keep a few allocations to the end of
  # the process; in a sanitizer build they are not this program's leaks. The headless
  # replays below are still checked for leaks.
  # The frame limit only ends a run that nobody ends; the run is ended below with SIGTERM,
  # which SDL turns into a window close.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$exe" --screen Scenes/MainScene --quiet --frames 36000 --prefs "$out/prefs.json" --record "$out/recorded.json" --dump-state "$out/window.json" >"$out/window.log" 2>&1 &
  pid=$!
  # Wait for the game to take input: its first frame is on screen.
  for _ in $(seq 600); do
    grep -q "first frame shown" "$out/window.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "first frame shown" "$out/window.log" || { echo "no window appeared"; kill "$pid" 2>/dev/null; cat "$out/window.log"; exit 1; }
  wid=$(xdotool search --name "Monster Police Station" | head -n 1)
  # The window fills the 1280 x 720 display, and its screen is the window's pixels: the mug
  # stands at (20, 185). One xdotool run presses, moves in steps spread over a few frames and lets
  # go; it has synced with the display before it exits, so the window has every event
  # queued before it is closed.
  steps=()
  for i in $(seq 1 20); do steps+=(mousemove --window "$wid" $((20 + i * 27)) $((185 + i * 14)) sleep 0.03); done
  xdotool mousemove --window "$wid" 20 185 mousedown 1 "${steps[@]}" mouseup 1
  kill -TERM "$pid"
  wait "$pid" || { echo "the window run failed:"; cat "$out/window.log"; exit 1; }
  # A window left smaller comes back at that size; a preference file that cannot be read
  # opens it at the default and is kept aside, not lost.
  echo '{"version": 1, "values": {"Window.Width": {"int": 960}, "Window.Height": {"int": 540},
    "Window.X": {"int": 100}, "Window.Y": {"int": 60}, "Window.FullScreen": {"int": 0}, "sound": {"int": 1}}}' >"$out/left.json"
  printf '{"version": 1, "values": {"Window.Width": ' >"$out/broken.json"
  for prefs in left broken; do
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$exe" --quiet --frames 3 --prefs "$out/$prefs.json" >"$out/$prefs.log" 2>&1 ||
      { echo "the window run with $prefs.json failed:"; cat "$out/$prefs.log"; exit 1; }
  done
  grep -q "a window of 960 x 540" "$out/left.log" || { echo "the window did not come back as it was left"; cat "$out/left.log"; exit 1; }
  tr -d ' \n' <"$out/left.json" | grep -q '"sound":{"int":1}' || { echo "the other settings were lost"; exit 1; }
  grep -q "a window of 1280 x 720" "$out/broken.log" || { echo "a broken file did not give the default"; cat "$out/broken.log"; exit 1; }
  ls "$out" | grep -q '^broken.json.corrupt-' || { echo "the broken file was not kept aside"; exit 1; }
  exit
fi

exe=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run and xdotool are needed (scripts/install-deps.sh installs them)"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" --in-display "$exe" "$out"
grep -q '"path": "Front Office/Mug"' "$out/window.json" || { echo "the mug did not reach the floor in the window"; exit 1; }
grep -q '"type":"down","pointer":-1' "$out/recorded.json" || { echo "no mouse press was recorded"; exit 1; }
grep -q '"screenSize":\[1280.0,720.0\]' "$out/recorded.json" || { echo "the recording does not name the window's screen"; exit 1; }
# The window comes back as it was left: its place and size are in the preference file.
tr -d ' \n' <"$out/prefs.json" | grep -q '"Window.Width":{"int":1280}'  || { echo "the window's size was not kept"; cat "$out/prefs.json"; exit 1; }

for run in 1 2; do
  "$exe" --headless --quiet --replay "$out/recorded.json" --frames 300 --dump-state "$out/replay$run.json" >/dev/null
done
cmp "$out/replay1.json" "$out/replay2.json"
grep -q '"path": "Front Office/Mug"' "$out/replay1.json" || { echo "the replay did not move the mug to the floor"; exit 1; }
echo "the window session's drag replays to the same state twice"
