# file: core/decimal_rounding.cpp
# what: the integer way is used up to 10^33, beyond 128 bits
s/kLargestExactScale = 32;/kLargestExactScale = 33;/
