# file: core/decimal_rounding.cpp
# what: an exact tie at the 18th digit rounds up
s/roundUp = rest > half || (rest == half && (whole & 1) != 0);/roundUp = rest >= half;/
