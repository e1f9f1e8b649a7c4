# A soft, round thud when something lands on the floor.
voice body 0.2 sine 150-55 fade q 0 0.2 0.18
voice dust 0.08 brownnoise - lowpass 500 fade q 0 0.08 0.07 vol 0.5
mix hit body dust
result hit
