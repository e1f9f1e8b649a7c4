# The home screen's looped tune: a bouncy eight-bar melody in C major at 120 beats a minute.
# Every voice lasts exactly 32 beats, so the loop joins without a gap.
beat=0.25
notes melody pluck $beat 0.9 \
  C5 E5 G5 E5 F5:2 A5:2  G5 E5 C5 E5 D5:4 \
  E5 G5 C6 G5 A5:2 F5:2  G5 E5 D5 B4 C5:4 \
  C5 E5 G5 E5 F5:2 A5:2  G5 E5 C5 E5 D5:4 \
  E5 G5 C6 G5 A5:2 F5:2  G5 F5 E5 D5 C5:4
notes bass sine $beat 0.5 \
  C3:2 G3:2 F3:2 C3:2  C3:2 G3:2 G2:2 G3:2 \
  C3:2 G3:2 F3:2 F3:2  G3:2 G2:2 C3:2 C3:2 \
  C3:2 G3:2 F3:2 C3:2  C3:2 G3:2 G2:2 G3:2 \
  C3:2 G3:2 F3:2 F3:2  G3:2 G2:2 C3:2 C3:2
notes tick triangle $beat 0.12 \
  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6 \
  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6 \
  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6 \
  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6
mix tune melody bass tick
PEAK=-6
FADE_IN=0.003
FADE_OUT=0.003
result tune
