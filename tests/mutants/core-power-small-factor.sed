# file: core/extended_native.cpp
# what: 10^27 is off by 10^10
s/1e27L,/(1e27L + 1e10L),/
