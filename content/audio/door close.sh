# A soft door bump and its latch.
voice bump 0.2 sine 140-70 fade q 0 0.2 0.18
voice latch 0.04 sine 1300-800 fade q 0 0.04 0.035 vol 0.5
delay latch2 0.1 latch
mix close bump latch2
result close
