# A bubbly rising "boop" when a monster is picked up.
voice up 0.18 sine 320-820 fade q 0.01 0.18 0.1
voice shine 0.18 sine 640-1640 fade q 0.01 0.18 0.12 vol 0.25
mix pick up shine
result pick
