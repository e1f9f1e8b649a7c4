# A little jingle of keys.
voice k1 0.18 sine 2637 fade q 0 0.18 0.17 vol 0.5
voice k2 0.16 sine 3136 fade q 0 0.16 0.15 vol 0.4
voice k3 0.2 sine 2349 fade q 0 0.2 0.19 vol 0.45
delay d2 0.06 k2
delay d3 0.13 k3
mix jingle k1 d2 d3
PEAK=-7
result jingle
