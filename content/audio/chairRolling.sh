# Small wheels rolling on the floor.
voice roll 0.8 brownnoise - lowpass 350 tremolo 14 50 fade q 0.08 0.8 0.2
voice squeak 0.1 sine 900-1100 fade q 0.02 0.1 0.06 vol 0.15
delay squeak2 0.3 squeak
mix rolling roll squeak2
PEAK=-6
result rolling
