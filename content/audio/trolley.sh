# A trolley's rattle on its wheels.
voice roll 0.8 brownnoise - lowpass 500 tremolo 22 70 fade q 0.08 0.8 0.2
voice clink 0.12 sine 1800 fade q 0 0.12 0.11 vol 0.2
delay c1 0.2 clink
delay c2 0.5 clink
mix rattle roll c1 c2
PEAK=-6
result rattle
