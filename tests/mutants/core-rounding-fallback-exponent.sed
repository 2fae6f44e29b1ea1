# file: core/decimal_rounding.cpp
# what: the library way gets the exponent one too small
s/decimal\.Exponent = (\*exponentSign == '-' ? -exponent : exponent) + 1;/decimal.Exponent = (*exponentSign == '-' ? -exponent : exponent);/
