#!/usr/bin/env bash
# Renders one sound recipe into the play set's sound format: WAV, 16-bit PCM, mono, 22050 Hz,
# normalised to a peak of PEAK dBFS (default -4) with short fades at both ends.
#
#   render-sound.sh RECIPE.sh OUT.wav
#
# A recipe is a bash fragment that builds named pieces with the helpers below and ends with
# `result NAME`. It may set PEAK, FADE_IN and FADE_OUT (seconds) before calling result.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 RECIPE.sh OUT.wav" >&2
  exit 2
fi
recipe=$1
out=$2

# Every sox run is repeatable (-R): noise, plucks and dither start from the same seed, so a
# recipe always renders to the same sound and the checks on it always see the same levels.
sox() { command sox -R "$@"; }

# Pieces are made at 44.1 kHz (the pluck voice needs it) and resampled once at the end.
RATE=44100
OUT_RATE=22050
PEAK=-4
FADE_IN=0.004
FADE_OUT=0.03
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
result_piece=""

calc() { awk "BEGIN { printf \"%.4f\", $* }"; }

# voice NAME SECONDS WAVE FREQ [EFFECTS...]: one synthesised voice. FREQ may be a sweep (440-880)
# or a note name (C4); WAVE is any sox synth type (sine, triangle, square, pluck, pinknoise...).
voice() {
  local name=$1 len=$2 wave=$3 freq=$4
  shift 4
  if [[ $wave == *noise ]]; then
    sox -r $RATE -n -r $RATE -c 1 -b 32 "$work/$name.wav" synth "$len" "$wave" gain -6 "$@"
  else
    sox -r $RATE -n -r $RATE -c 1 -b 32 "$work/$name.wav" synth "$len" "$wave" "$freq" gain -6 "$@"
  fi
}

# rest NAME SECONDS: silence.
rest() { sox -r $RATE -n -r $RATE -c 1 -b 32 "$work/$1.wav" trim 0 "$2"; }

# shape NAME EFFECTS...: applies sox effects to a piece in place.
shape() {
  local name=$1
  shift
  sox "$work/$name.wav" "$work/_shape.wav" "$@"
  mv "$work/_shape.wav" "$work/$name.wav"
}

# mix NAME PIECE...: plays pieces together (sox scales the sum so it cannot clip).
mix() {
  local name=$1
  shift
  local inputs=()
  for p in "$@"; do inputs+=("$work/$p.wav"); done
  if [ $# -eq 1 ]; then
    cp "$work/$1.wav" "$work/$name.wav"
  else
    sox -m "${inputs[@]}" "$work/$name.wav"
  fi
}

# join NAME PIECE...: plays pieces one after the other.
join() {
  local name=$1
  shift
  local inputs=()
  for p in "$@"; do inputs+=("$work/$p.wav"); done
  sox "${inputs[@]}" "$work/$name.wav"
}

# delay NAME SECONDS PIECE: the piece starting SECONDS later.
delay() { sox "$work/$3.wav" "$work/$1.wav" pad "$2" 0; }

# notes NAME WAVE BEAT VOLUME "C4 E4:2 - G4 ...": a melody; ":n" lengthens a note to n beats,
# "-" is a rest. Each note decays over its own length, so joined notes never click. A note
# already made with the same wave, length and volume is reused: long tunes repeat most of
# theirs, and one sox run per note is what their rendering time is made of.
notes() {
  local name=$1 wave=$2 beat=$3 vol=$4
  shift 4
  local parts=() tok note mult len piece
  for tok in $*; do
    note=${tok%%:*}
    mult=1
    if [[ $tok == *:* ]]; then mult=${tok##*:}; fi
    len=$(calc "$beat * $mult")
    if [ "$note" = "-" ]; then
      piece="_rest_$len"
      [ -f "$work/$piece.wav" ] || rest "$piece" "$len"
    else
      piece="_note_${wave}_${note}_${len}_${vol}"
      [ -f "$work/$piece.wav" ] ||
        voice "$piece" "$len" "$wave" "$note" fade q 0.006 "$len" "$(calc "$len * 0.7")" vol "$vol"
    fi
    parts+=("$piece")
  done
  join "$name" "${parts[@]}"
}

result() { result_piece=$1; }

# shellcheck source=/dev/null
source "$recipe"

if [ -z "$result_piece" ]; then
  echo "$recipe: the recipe did not call result" >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
sox "$work/$result_piece.wav" -r $OUT_RATE -c 1 -b 16 -e signed-integer "$work/final.wav" rate $OUT_RATE \
  gain -n "$PEAK" fade h "$FADE_IN" -0 "$FADE_OUT"
mv "$work/final.wav" "$out"
