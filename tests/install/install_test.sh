#!/usr/bin/env bash
# An installed copy plays from its own folder: installs the build into a temporary prefix,
# moves the installed tree elsewhere, and runs the copy there with the source and build trees
# out of its reach (hidden under empty folders when the system lets a mount namespace be made,
# and traced to check it opens nothing under them when strace is there): the check of every
# document, the home screen and the play screen headless, each with a picture of its last frame.
#
# usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail

cmake=$1
build=$(cd "$2" && pwd -P)
source=$(cd "$3" && pwd -P)
here=$(cd "$(dirname "$0")" && pwd -P)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
case "$work/" in
  "$source/"* | "$build/"*) echo "the temporary folder $work is inside the trees the copy must not reach" >&2; exit 1 ;;
esac

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/staged" > "$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
# Somewhere the build never named: the copy must find its data from where it is.
mv "$work/staged" "$work/moved"
prefix=$work/moved
program=$prefix/bin/police-station
data=$prefix/share/police-station

for file in bin/police-station share/police-station/Scenes/Home.json share/police-station/Scenes/MainScene.json \
    share/police-station/Templates/RateUs.json share/police-station/Localization/en.json \
    share/police-station/Config/App.json share/police-station/StreamingAssets \
    share/police-station/Sprites/UI share/police-station/Audio/drop.wav share/police-station/Fonts/Quicksand.ttf \
    share/applications/police-station.desktop share/icons/hicolor/scalable/apps/police-station.svg \
    share/icons/hicolor/256x256/apps/police-station.png share/doc/police-station/LICENSE \
    share/doc/police-station/NOTICE share/doc/police-station/copyright share/doc/police-station/Quicksand-OFL.txt; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
# The desktop entry starts the installed program and shows the installed icon.
grep -qx "Exec=police-station" "$prefix/share/applications/police-station.desktop" || fail "the desktop entry's Exec"
grep -qx "Icon=police-station" "$prefix/share/applications/police-station.desktop" || fail "the desktop entry's Icon"
python3 "$here/screenshot_colours.py" "$prefix/share/icons/hicolor/256x256/apps/police-station.png" > /dev/null ||
  fail "the icon is blank"
# Nothing of the build tree's own comes along.
[ ! -e "$prefix/bin/police-station-data.txt" ] || fail "the build tree's marker is installed"
if find "$data" -name 'contact-sheet*' -o -name CMakeFiles -o -name '*.cmake' | grep -q .; then
  fail "build files are installed with the data"
fi

# The copy runs from a folder of its own, with a home of its own.
mkdir -p "$work/run" "$work/home"
cd "$work/run"
export HOME=$work/home XDG_DATA_HOME=$work/home/data

hide=()
mkdir "$work/probe"
if unshare -m mount -t tmpfs -o size=1m tmpfs "$work/probe" 2> /dev/null; then
  # Empty folders over the trees, for the run only; the build tree first, as it may lie inside
  # the source tree.
  hide=(unshare -m bash -c 'for tree in "$1" "$2"; do mount -t tmpfs -o size=1m,mode=700 tmpfs "$tree" || exit 1; done
                            shift 2; exec "$@"' hide "$build" "$source")
else
  echo "note: no mount namespace here; the trees stay visible and the copy is only traced"
fi
trace=()
if command -v strace > /dev/null; then
  # LeakSanitizer does not run under a tracer.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  trace=(strace -f -qq -e trace=%file -o "$work/trace.txt")
else
  echo "note: no strace here; the files the copy opens are not checked"
fi

run() {
  local name=$1
  shift
  local status=0
  "${hide[@]}" "${trace[@]}" "$program" "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
  if [ $status -ne 0 ]; then
    cat "$work/$name.out" "$work/$name.err" >&2
    fail "police-station $* exited with $status"
  fi
  if [ ${#trace[@]} -gt 0 ] && grep -F -e "$source" -e "$build" "$work/trace.txt" > "$work/$name.reached"; then
    head -5 "$work/$name.reached" >&2
    fail "police-station $* looked into the source or build tree"
  fi
}

run check check
grep -qxF "every document under $data is valid" "$work/check.out" || { cat "$work/check.out" >&2; fail "check"; }

run home --headless --frames 60 --screenshot "$work/home.png"
grep -q "played 60 frames (1.00 s) of 'Scenes/Home' headless" "$work/home.out" || { cat "$work/home.out" >&2; fail "home"; }
python3 "$here/screenshot_colours.py" "$work/home.png" || fail "the home screen's picture is blank"

run play --headless --screen Scenes/MainScene --frames 60 --screenshot "$work/play.png"
grep -q "room 'Front Office' (active): [1-9]" "$work/play.out" || { cat "$work/play.out" >&2; fail "play"; }
python3 "$here/screenshot_colours.py" "$work/play.png" || fail "the play screen's picture is blank"
! cmp -s "$work/home.png" "$work/play.png" || fail "the play screen shows the home screen"

# Every picture and sound the screens asked for was found.
if grep -h -i "not found\|could not load\|cannot" "$work"/*.err; then fail "the copy missed some of its data"; fi

# The program alone, away from its data, says where it looked; told where the data is, it
# runs from there.
mkdir "$work/alone"
cp "$program" "$work/alone/police-station"
program=$work/alone/police-station
status=0
"$program" check > "$work/alone.out" 2> "$work/alone.err" || status=$?
[ $status -eq 1 ] || fail "the program without its data exited with $status"
grep -qF "cannot find the game's data: neither the installed data folder '$work/share/police-station' nor" \
  "$work/alone.err" || { cat "$work/alone.err" >&2; fail "the program without its data did not say where it looked"; }
run told check --content "$data" --assets "$data"
grep -qxF "every document under $data is valid" "$work/told.out" || { cat "$work/told.out" >&2; fail "check --content"; }

echo "the installed copy in $prefix played the home and play screens and passed the check"
