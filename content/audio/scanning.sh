# The scanner's light sliding along with a gentle hum.
voice hum 1.6 triangle 220-440 lowpass 1200 fade q 0.1 1.6 0.3 vol 0.5
voice air 1.6 pinknoise - lowpass 1500 fade q 0.2 1.6 0.4 vol 0.2
voice done 0.2 sine 1319 fade q 0.005 0.2 0.15 vol 0.35
delay done2 1.4 done
mix scan hum air done2
result scan
