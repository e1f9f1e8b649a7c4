# A short crackle and a friendly beep.
voice crackle 0.22 pinknoise - sinc 900-3200 tremolo 40 90 fade q 0.01 0.22 0.08 vol 0.45
voice beep 0.12 square 1175 lowpass 2500 fade q 0.005 0.12 0.04 vol 0.35
delay beep2 0.24 beep
mix radio crackle beep2
result radio
