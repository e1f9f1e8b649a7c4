# Three friendly gulps.
voice g1 0.11 sine 200-360 fade q 0.01 0.11 0.06
rest gap 0.09
voice g2 0.11 sine 190-340 fade q 0.01 0.11 0.06
voice g3 0.13 sine 180-320 fade q 0.01 0.13 0.07
join gulps g1 gap g2 gap g3
voice ah 0.25 sine 520-440 fade q 0.03 0.25 0.15 vol 0.35
delay ah2 0.75 ah
mix drink gulps ah2
result drink
