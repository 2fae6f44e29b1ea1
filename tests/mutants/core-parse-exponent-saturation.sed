# file: core/number_grammar.h
# what: the exponent saturates at the limit itself
s/kLargestExponent + 1);/kLargestExponent);/
