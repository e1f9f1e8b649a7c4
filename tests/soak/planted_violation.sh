#!/usr/bin/env bash
# A prop lifted into the air by the soak's test hook is caught at the frame it was lifted,
# with the seed, the frame, the prop and the rule named; the input written then plays in
# the program to exactly the state the soak saw, and the soak's own replay of it finds the
# same violation again.
#
# usage: planted_violation.sh SOAK POLICE_STATION
set -eu
soak=$1 program=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

frame=700
set +e
"$soak" --seed 11 --frames 3000 --plant-mid-air $frame --replay-out "$out/replay.json" \
  --dump-state "$out/soak-state.json" >"$out/soak.log" 2>&1
code=$?
set -e
cat "$out/soak.log"
[ "$code" = 1 ] || { echo "the soak exited with $code, not 1"; exit 1; }
lifted=$(sed -n "s/^soak: lifted \(.*\) into the air after frame $frame$/\1/p" "$out/soak.log")
[ -n "$lifted" ] && [ "$lifted" != nothing ] || { echo "nothing was lifted"; exit 1; }
line=$(grep "^soak: VIOLATION" "$out/soak.log")
expected="soak: VIOLATION at seed 11, frame $frame: $lifted: at rest in mid-air"
case "$line" in
  "$expected"*) ;;
  *) echo "expected a line starting: $expected"; exit 1 ;;
esac
grep -q "police-station --headless --replay $out/replay.json --frames $frame plays it" "$out/soak.log" ||
  { echo "no replay named"; exit 1; }

# The program plays the written input to the state the soak saw before the lift.
"$program" --headless --quiet --replay "$out/replay.json" --frames $frame --dump-state "$out/program-state.json" \
  >"$out/program.log" 2>&1 || { cat "$out/program.log"; exit 1; }
cmp "$out/soak-state.json" "$out/program-state.json" || { echo "the program's state differs from the soak's"; exit 1; }

# The soak's replay of it finds the same prop breaking the same rule at the same frame.
set +e
"$soak" --replay "$out/replay.json" --plant-mid-air $frame >"$out/again.log" 2>&1
code=$?
set -e
[ "$code" = 1 ] || { cat "$out/again.log"; echo "the replay exited with $code, not 1"; exit 1; }
again=$(grep "^soak: VIOLATION" "$out/again.log")
[ "${again#*frame}" = "${line#*frame}" ] || { echo "the replay found: $again"; exit 1; }
echo "caught and reproduced: $line"
