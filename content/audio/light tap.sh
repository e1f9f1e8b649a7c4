# A light, soft click for switches and flaps.
voice click 0.07 sine 1500-900 fade q 0.002 0.07 0.06
voice body 0.05 sine 400-250 fade q 0 0.05 0.045 vol 0.5
mix tap click body
PEAK=-6
result tap
