# The home screen's looped tune: bouncy and bright in C major, 120 beats a minute (a note step
# is an eighth, 0.25 s; a bar is 2 s). Eight four-bar sections make 64 s:
#   A    the theme on a plucked voice, with bass and an offbeat tick
#   A'   the theme with passing notes, reaching up to D6 once
#   B    a softer bridge in F: a low flute-like voice in long notes over a held bass, no tick
#   B'   the bridge climbing back up and resting on G
#   A''  the theme again, doubled an octave below
#   C    a gentle sung line in A minor over a plucked bass and a soft rocking chord
#   C'   its answer, rising to the dominant
#   A''' the theme with the full band; its last bar turns round on G to lead into the start
# Every voice of a section lasts exactly its 32 steps and every note dies away within its own
# length, so the loop point is an ordinary bar line: the end flows into the start on the beat.
step=0.25

# The offbeat tick of the bright sections and the empty part of the others.
notes tick triangle $step 0.12 \
  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6  - C6 - C6 - C6 - C6
rest none 8

# A
notes a_mel pluck $step 0.9 \
  C5 E5 G5 E5 F5:2 A5:2  G5 E5 C5 E5 D5:4  E5 G5 C6 G5 A5:2 F5:2  G5 E5 D5 B4 C5:4
notes a_bass sine $step 0.5 \
  C3:2 G3:2 F3:2 C3:2  C3:2 G3:2 G2:2 G3:2  C3:2 G3:2 F3:2 F3:2  G3:2 G2:2 C3:2 C3:2
mix s1 a_mel none a_bass tick

# A'
notes a2_mel pluck $step 0.9 \
  C5 E5 G5 C6 A5 G5 F5 A5  G5 F5 E5 C5 D5:4  E5 G5 C6 D6 C6 A5 F5 A5  G5 F5 E5 D5 C5:4
mix s2 a2_mel none a_bass tick

# B: the quiet bridge
notes b_mel triangle $step 0.4 \
  A4:4 C5:2 A4:2  G4:4 E4:2 G4:2  F4:2 A4:2 D5:2 C5:2  B4:6 -:2
notes b_bass sine $step 0.28 \
  F2:8  C3:8  D3:8  G2:8
notes b_hum sine $step 0.12 \
  C4:4 A3:4  E4:4 C4:4  A3:4 F3:4  D4:4 B3:4
mix s3 b_mel b_hum b_bass none

# B'
notes b2_mel triangle $step 0.45 \
  A4:2 C5:2 F5:2 E5:2  E5:4 D5:2 C5:2  D5:2 F5:2 A5:2 G5:2  G5:4 F5:2 D5:2
notes b2_bass sine $step 0.28 \
  F2:8  C3:8  D3:8  G2:4 B2:4
mix s4 b2_mel b_hum b2_bass none

# A'': the theme doubled an octave below
notes a3_mel pluck $step 0.85 \
  C5 E5 G5 E5 F5 G5 A5:2  G5 E5 C5 E5 D5:2 E5 D5  E5 G5 C6 G5 A5 G5 F5 A5  G5 E5 D5 B4 C5:4
notes a3_low triangle $step 0.3 \
  C4 E4 G4 E4 F4 G4 A4:2  G4 E4 C4 E4 D4:2 E4 D4  E4 G4 C5 G4 A4 G4 F4 A4  G4 E4 D4 B3 C4:4
mix s5 a3_mel a3_low a_bass tick

# C: a gentle sung line
notes c_mel sine $step 0.45 \
  E5:3 D5 C5:2 E5:2  A5:4 G5:2 F5:2  E5:3 D5 C5:2 D5:2  D5:6 -:2
notes c_bass pluck $step 0.6 \
  A2:4 E3:4  F2:4 C3:4  C3:4 G2:4  G2:4 D3:4
notes c_rock triangle $step 0.1 \
  - A4 C5 A4 - A4 C5 A4  - A4 C5 A4 - F4 A4 F4  - G4 C5 G4 - G4 C5 G4  - G4 B4 G4 - G4 B4 G4
mix s6 c_mel c_rock c_bass none

# C'
notes c2_mel sine $step 0.45 \
  E5:3 D5 C5:2 E5:2  A5:4 C6:2 A5:2  F5:3 E5 D5:2 F5:2  G5:4 B4:2 D5:2
notes c2_bass pluck $step 0.6 \
  A2:4 E3:4  F2:4 C3:4  D3:4 A2:4  G2:4 B2:4
notes c2_rock triangle $step 0.1 \
  - A4 C5 A4 - A4 C5 A4  - A4 C5 A4 - F4 A4 F4  - F4 A4 F4 - F4 A4 F4  - G4 B4 G4 - G4 B4 G4
mix s7 c2_mel c2_rock c2_bass none

# A''': the full band, turning round on G into the start
notes a4_mel pluck $step 0.9 \
  C5 E5 G5 E5 F5:2 A5:2  G5 E5 C5 E5 D5:4  E5 G5 C6 G5 A5:2 F5:2  E5 D5 C5 D5 G4:2 B4:2
notes a4_low triangle $step 0.25 \
  - E4 - G4 - A4 - C5  - G4 - E4 - D4 - B3  - G4 - E4 - F4 - A4  - G4 - F4 - D4 - B3
notes a4_bass sine $step 0.5 \
  C3:2 G3:2 F3:2 C3:2  C3:2 G3:2 G2:2 G3:2  C3:2 G3:2 F3:2 F3:2  C3:2 A2:2 G2:2 G2:2
mix s8 a4_mel a4_low a4_bass tick

join tune s1 s2 s3 s4 s5 s6 s7 s8
PEAK=-11
FADE_IN=0.003
FADE_OUT=0.003
result tune
