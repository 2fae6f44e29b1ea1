# file: core/number_text.cpp
# what: an exponent of 5000 is accepted
s/kLargestExponent = 4999;/kLargestExponent = 5000;/
