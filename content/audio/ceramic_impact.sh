# A small bright "tink", like a cup set down on a saucer.
voice a 0.3 sine 2093 fade q 0 0.3 0.29
voice b 0.2 sine 3136 fade q 0 0.2 0.19 vol 0.5
voice knock 0.05 sine 300-150 fade q 0 0.05 0.045 vol 0.6
mix tink a b knock
PEAK=-6
result tink
