# file: core/number_text.cpp
# what: a whole number in fixed notation gets one trailing zero too few
s/zeros(n - k);/zeros(n - k - 1);/
