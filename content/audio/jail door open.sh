# The barred door swings open with a friendly metal ring.
voice ring1 0.6 sine 523 fade q 0 0.6 0.58 vol 0.6
voice ring2 0.45 sine 784 fade q 0 0.45 0.44 vol 0.4
voice rise 0.3 triangle 300-500 fade q 0.02 0.3 0.2 vol 0.3
mix open ring1 ring2 rise
result open
