# Click-clack of the camera and a tiny sparkle.
voice click 0.05 whitenoise - highpass 1500 fade q 0 0.05 0.045 vol 0.6
delay clack 0.09 click
voice sparkle 0.3 sine 2800-3600 fade q 0.01 0.3 0.25 vol 0.2
delay sparkle2 0.12 sparkle
mix shutter click clack sparkle2
result shutter
