# The water purifier's gurgle and bubbles while it pours.
voice flow 1.3 brownnoise - lowpass 900 tremolo 7 60 fade q 0.15 1.3 0.35 vol 0.6
voice b1 0.07 sine 500-900 fade q 0.005 0.07 0.05
voice b2 0.07 sine 450-800 fade q 0.005 0.07 0.05
delay d1 0.25 b1
delay d2 0.55 b2
delay d3 0.8 b1
mix pour flow d1 d2 d3
result pour
