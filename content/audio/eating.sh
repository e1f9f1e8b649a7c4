# Munch, munch, munch.
voice crunch 0.09 whitenoise - sinc 700-3500 fade q 0.005 0.09 0.07 vol 0.55
voice nom 0.1 sine 240-180 fade q 0.01 0.1 0.07 vol 0.7
mix bite crunch nom
rest gap 0.13
join munch bite gap bite gap bite
result munch
