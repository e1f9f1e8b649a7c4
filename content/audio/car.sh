# A cheerful beep-beep and the engine puttering off.
voice beep 0.14 square 523 lowpass 1800 fade q 0.01 0.14 0.05 vol 0.5
rest gap 0.08
join beeps beep gap beep
voice engine 1.0 sawtooth 70-95 lowpass 400 tremolo 12 60 fade q 0.1 1.0 0.4 vol 0.6
delay engine2 0.4 engine
mix drive beeps engine2
result drive
