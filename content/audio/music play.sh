# The play screen's looped tune: calm and playful in F major, softer than the home tune, in a
# rocking six-eight (a note step is an eighth, 0.3 s; a bar of six is 1.8 s). Nine four-bar
# sections make 64.8 s:
#   A    the theme on a plucked voice, with bass and offbeat chords
#   A'   the theme's second half with passing notes
#   B    a softer bridge in B flat, a round sine voice in a lower register
#   B'   the bridge answered, resting on C
#   A''  the theme an octave lower on the plucked voice, with soft bells an octave above
#   C    a music-box turn to D minor: a flute-like line over rippling plucked chords
#   C'   its answer, coming home to F
#   D    the quietest part: a slow falling line over held bass, like a lullaby
#   A''' the theme with the full band; its last bar stays on C to lead into the start
# Every voice of a section lasts exactly its 24 steps and every note dies away within its own
# length, so the loop point is an ordinary bar line: the end flows into the start on the beat.
step=0.3
rest none 7.2

# A
notes a_mel pluck $step 0.8 \
  F5 - A5 C6 A5 -  G5:2 F5 G5 A5:2  D5 - F5 A5 G5 -  E5:2 C5 D5 E5:2
notes a_bass sine $step 0.45 \
  F3:3 C3:3  F3:3 C3:3  D3:3 A2:3  C3:3 G2:3
notes a_chords triangle $step 0.16 \
  - A4 C5 - A4 C5  - A4 C5 - A4 C5  - F4 A4 - F4 A4  - E4 G4 - E4 G4
mix s1 a_mel none a_bass a_chords

# A'
notes a2_mel pluck $step 0.8 \
  F5 G5 A5 C6 D6 C6  C6:2 Bb5 A5 G5 F5  G5 - A5 G5 E5 C5  C5:2 E5 G5 F5:2
notes a2_bass sine $step 0.45 \
  F3:3 C3:3  A2:3 C3:3  C3:3 G2:3  F2:3 F2:3
notes a2_chords triangle $step 0.16 \
  - A4 C5 - A4 C5  - F4 A4 - F4 A4  - E4 G4 - E4 G4  - A4 C5 - A4 C5
mix s2 a2_mel none a2_bass a2_chords

# B: the soft bridge
notes b_mel sine $step 0.36 \
  D5:3 C5 Bb4 A4  A4:3 C5:3  Bb4 A4 G4 Bb4:3  C5:5 -
notes b_bass sine $step 0.2 \
  Bb2:6  F2:6  G2:6  C3:6
notes b_chords triangle $step 0.1 \
  - D4 F4 - D4 F4  - C4 F4 - C4 F4  - D4 G4 - D4 G4  - E4 G4 - E4 G4
mix s3 b_mel none b_bass b_chords

# B'
notes b2_mel sine $step 0.38 \
  D5:2 F5 D5:3  C5:2 A4 F4:3  G4 Bb4 D5 C5:2 Bb4  C5:3 E5:3
notes b2_bass sine $step 0.2 \
  Bb2:6  F2:6  G2:6  C3:3 Bb2:3
notes b2_chords triangle $step 0.1 \
  - D4 F4 - D4 F4  - C4 F4 - C4 F4  - D4 G4 - D4 G4  - E4 G4 - E4 Bb4
mix s4 b2_mel none b2_bass b2_chords

# A'': the theme an octave lower, with bells above
notes a3_mel pluck $step 0.9 \
  F4 - A4 C5 A4 -  G4:2 F4 G4 A4:2  D4 - F4 A4 G4 -  E4:2 C4 D4 E4:2
notes a3_bells sine $step 0.2 \
  F5 - A5 C6 A5 -  G5:2 F5 G5 A5:2  D5 - F5 A5 G5 -  E5:2 C5 D5 E5:2
mix s5 a3_mel a3_bells a_bass a_chords

# C: the music-box turn to D minor
notes c_mel triangle $step 0.5 \
  A4:3 D5:3  D5:2 C5 Bb4:3  A4:3 F4:2 A4  G4:6
notes c_ripple pluck $step 0.35 \
  D4 F4 A4 D5 A4 F4  Bb3 D4 F4 Bb4 F4 D4  F3 A3 C4 F4 C4 A3  C4 E4 G4 C5 G4 E4
notes c_bass sine $step 0.3 \
  D3:6  Bb2:6  F2:6  C3:6
mix s6 c_mel c_ripple c_bass none

# C'
notes c2_mel triangle $step 0.5 \
  A4:3 F5:3  F5:2 D5 Bb4:3  C5 D5 E5 G5:3  F5:6
notes c2_ripple pluck $step 0.35 \
  D4 F4 A4 D5 A4 F4  Bb3 D4 F4 Bb4 F4 D4  C4 E4 G4 C5 G4 E4  F3 A3 C4 F4 C4 A3
notes c2_bass sine $step 0.3 \
  D3:6  Bb2:6  C3:6  F2:6
mix s7 c2_mel c2_ripple c2_bass none

# D: the lullaby
notes d_mel sine $step 0.35 \
  F5:3 E5:3  D5:3 C5:3  Bb4:3 A4:3  G4:6
notes d_bass sine $step 0.22 \
  F2:6  Bb2:6  G2:6  C3:6
notes d_chords triangle $step 0.08 \
  - A4 C5 - A4 C5  - F4 Bb4 - F4 Bb4  - D4 G4 - D4 G4  - E4 G4 - E4 Bb4
mix s8 d_mel none d_bass d_chords

# A''': the full band, staying on C into the start
notes a4_mel pluck $step 0.8 \
  F5 - A5 C6 A5 -  G5:2 F5 G5 A5:2  D5 - F5 A5 G5 -  G5:2 E5 C5:2 E5
notes a4_low sine $step 0.2 \
  F4 - A4 C5 A4 -  G4:2 F4 G4 A4:2  D4 - F4 A4 G4 -  G4:2 E4 C4:2 E4
mix s9 a4_mel a4_low a_bass a_chords

join tune s1 s2 s3 s4 s5 s6 s7 s8 s9
PEAK=-12
FADE_IN=0.003
FADE_OUT=0.003
result tune
