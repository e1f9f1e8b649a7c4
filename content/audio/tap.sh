# A short upward pop for taps on things.
voice pop 0.09 sine 480-820 fade q 0.004 0.09 0.06
PEAK=-6
result pop
