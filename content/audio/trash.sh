# A papery rustle and a soft bump when something goes into the bin.
voice rustle 0.32 pinknoise - sinc 1200-5000 tremolo 28 80 fade q 0.02 0.32 0.15 vol 0.5
voice bump 0.14 sine 130-60 fade q 0 0.14 0.12
delay bump2 0.22 bump
mix trash rustle bump2
result trash
