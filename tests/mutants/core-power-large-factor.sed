# file: core/extended_native.cpp
# what: 10^4608 is taken as 10^4607
s/1e4608L}/1e4607L}/
