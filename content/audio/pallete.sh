# A soft swish and a chime when the character strip slides.
voice swish 0.35 pinknoise - sinc 600-3000 fade q 0.12 0.35 0.2 vol 0.6
voice chime 0.3 pluck E5 fade q 0 0.3 0.25 vol 0.5
delay chime2 0.08 chime
mix slide swish chime2
result slide
