# file: core/number_text.cpp
# what: scientific notation from 1E14
s/kFixedHigh = 15;/kFixedHigh = 14;/
