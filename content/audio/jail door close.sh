# The barred door shuts: a soft clang and the lock clicking.
voice ring1 0.55 sine 392 fade q 0 0.55 0.53 vol 0.6
voice ring2 0.4 sine 588 fade q 0 0.4 0.39 vol 0.4
voice clunk 0.12 sine 160-80 fade q 0 0.12 0.1
voice lock 0.04 sine 1400-900 fade q 0 0.04 0.035 vol 0.5
delay lock2 0.25 lock
mix close ring1 ring2 clunk lock2
result close
