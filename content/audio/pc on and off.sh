# Two cheerful computer beeps.
voice lo 0.11 triangle C6 fade q 0.005 0.11 0.05
voice hi 0.16 triangle G6 fade q 0.005 0.16 0.1
rest gap 0.04
join beeps lo gap hi
PEAK=-6
result beeps
