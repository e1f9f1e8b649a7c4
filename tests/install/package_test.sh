#!/usr/bin/env bash
# The Debian package: made with cpack from the build's own configuration into a temporary
# folder, it says what it is and what it needs, holds the installed tree under /usr, and the
# program unpacked from it checks its documents and plays the home screen.
#
# usage: package_test.sh CPACK BUILD_DIR
# Exits with 77 (skipped) where dpkg-deb is not there to make or read a package.
set -euo pipefail

cpack=$1
build=$(cd "$2" && pwd -P)
command -v dpkg-deb > /dev/null || { echo "no dpkg-deb here"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
package=$(find "$work/out" -maxdepth 1 -name 'police-station_*.deb')
[ -n "$package" ] || { ls "$work/out" >&2; fail "no police-station package"; }

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = police-station ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
version=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$(dirname "$0")/../../content/Config/App.json")
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the app's is $version"
depends=$(field Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libcurl4 libzip4 \
    libavformat59 libavcodec59 libswscale6 libavutil57; do
  [[ ",$depends," =~ [,\ ]$needed[\ ,\(] ]] || fail "Depends does not name $needed: $depends"
done

dpkg-deb -x "$package" "$work/root"
for file in usr/bin/police-station usr/share/police-station/Scenes/Home.json usr/share/police-station/Fonts/Quicksand.ttf \
    usr/share/applications/police-station.desktop usr/share/icons/hicolor/256x256/apps/police-station.png \
    usr/share/icons/hicolor/scalable/apps/police-station.svg usr/share/doc/police-station/LICENSE \
    usr/share/doc/police-station/copyright; do
  [ -e "$work/root/$file" ] || fail "the package has no /$file"
done

cd "$work"
export HOME=$work XDG_DATA_HOME=$work/data
"$work/root/usr/bin/police-station" check > check.out || { cat check.out >&2; fail "check from the package"; }
grep -qxF "every document under $(cd "$work" && pwd -P)/root/usr/share/police-station is valid" check.out ||
  { cat check.out >&2; fail "the packaged program checked another folder"; }
"$work/root/usr/bin/police-station" --headless --frames 30 > home.out || { cat home.out >&2; fail "the home screen"; }
grep -q "played 30 frames" home.out || fail "the home screen did not play"
echo "police-station $version: $(field Installed-Size) KiB installed, depends on $depends"
