#!/usr/bin/env bash
# Replays a recorded session headless twice and checks that both runs end in the same state.
# usage: replay_twice.sh POLICE_STATION REPLAY FRAMES
set -eu
exe=$1 replay=$2 frames=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
  "$exe" --headless --quiet --replay "$replay" --frames "$frames" --dump-state "$out/state$run.json" >"$out/run$run.log"
done
cmp -s "$out/state1.json" "$out/state2.json" || { echo "the two replays of $replay ended in different states"; exit 1; }
cat "$out/run1.log"
echo "both replays ended in the same state"
