# file: core/number_text.cpp
# what: a carry out of the 15 digits does not raise the exponent
/digits\[0\] = '1';/{n;s/++n;//}
