# A gentle wooden "tock" when a prop settles.
voice tock 0.14 pluck 392 lowpass 2000 fade q 0 0.14 0.12
voice low 0.1 sine 180-90 fade q 0 0.1 0.09 vol 0.6
mix drop tock low
result drop
