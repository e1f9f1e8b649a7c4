#!/usr/bin/env bash
# A monster lifted into the air by the soak's test hook is caught at the frame it was
# lifted. Which seed first has a monster out in the shown room by a given frame depends on
# the build's arithmetic, so a few seeds and frames are tried until the hook finds one.
#
# usage: planted_monster.sh SOAK
set -eu
soak=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for seed in 6 1 2 3 4 5 7 8 9 10 11 12; do
  for frame in 600 900 1200 2400 4000; do
    set +e
    "$soak" --seed $seed --frames $((frame + 5)) --plant-mid-air $frame --plant-monster \
      --replay-out "$out/replay.json" >"$out/soak.log" 2>&1
    code=$?
    set -e
    lifted=$(sed -n "s/^soak: lifted \(.*\) into the air after frame $frame$/\1/p" "$out/soak.log")
    [ -n "$lifted" ] && [ "$lifted" != nothing ] || continue
    cat "$out/soak.log"
    [ "$code" = 1 ] || { echo "the soak exited with $code, not 1"; exit 1; }
    line=$(grep "^soak: VIOLATION" "$out/soak.log")
    expected="soak: VIOLATION at seed $seed, frame $frame: $lifted: "
    case "$line" in
      "$expected"*"at rest in mid-air"* | "$expected"*"off its seat"*) ;;
      *) echo "expected a line starting: $expected, breaking the at-rest or the seat rule"; exit 1 ;;
    esac
    echo "caught: $line"
    exit 0
  done
done
echo "no seed had a monster out for the hook to lift"
exit 1
