# A door handle click and a gentle swing.
voice click 0.04 sine 1200-700 fade q 0 0.04 0.035 vol 0.6
voice swing 0.38 sine 220-330 fade q 0.05 0.38 0.2 vol 0.5
delay swing2 0.05 swing
mix open click swing2
result open
