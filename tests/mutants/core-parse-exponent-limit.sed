# file: core/number_grammar.h
# what: an exponent of 5000 is accepted
s/kLargestExponent = 4999;/kLargestExponent = 5000;/
