# A soft downward pop.
voice pop 0.12 sine 760-380 fade q 0.004 0.12 0.08
PEAK=-6
result pop
