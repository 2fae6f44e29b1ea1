# file: core/number_text.cpp
# what: the exponent saturates at the limit itself
s/kLargestExponent + 1);/kLargestExponent);/
