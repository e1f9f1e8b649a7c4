# A falling "bloop" and a soft pat when a monster is put down.
voice down 0.2 sine 700-260 fade q 0.005 0.2 0.12
voice pat 0.12 sine 120-60 fade q 0 0.12 0.1 vol 0.8
delay pat2 0.12 pat
mix drop down pat2
result drop
