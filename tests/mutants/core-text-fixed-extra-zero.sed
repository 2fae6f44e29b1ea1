# file: core/number_text.cpp
# what: one zero too many after "0." in fixed notation
s/      zeros(-n);/      zeros(1 - n);/
