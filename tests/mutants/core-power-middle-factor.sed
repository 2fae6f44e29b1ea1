# file: core/extended_native.cpp
# what: 10^320 is taken as 10^321
s/1e320L/1e321L/
