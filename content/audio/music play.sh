# The play screen's looped tune: a calm, playful melody in F major, softer than the home tune.
# Every voice lasts exactly 48 beats, so the loop joins without a gap.
beat=0.3
notes melody pluck $beat 0.8 \
  F5 - A5 C6 A5 - G5:2 F5 G5 A5:2 \
  D5 - F5 A5 G5 - E5:2 C5 D5 E5:2 \
  F5 - A5 C6 D6 - C6:2 A5 G5 F5:2 \
  G5 - A5 G5 E5 - C5:2 E5 G5 F5:2
notes bass sine $beat 0.45 \
  F3:3 C3:3 F3:3 C3:3 \
  D3:3 A2:3 C3:3 G2:3 \
  F3:3 C3:3 A2:3 C3:3 \
  C3:3 G2:3 F2:3 F2:3
notes chords triangle $beat 0.16 \
  - A4 C5 - A4 C5 - A4 C5 - A4 C5 \
  - F4 A4 - F4 A4 - E4 G4 - E4 G4 \
  - A4 C5 - A4 C5 - F4 A4 - F4 A4 \
  - E4 G4 - E4 G4 - A4 C5 - A4 C5
mix tune melody bass chords
PEAK=-7
FADE_IN=0.003
FADE_OUT=0.003
result tune
