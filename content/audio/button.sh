# A plucked note for interface buttons.
voice pluck 0.22 pluck C6 fade q 0 0.22 0.2
PEAK=-6
result pluck
