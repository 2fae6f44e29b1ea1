# file: core/decimal_separator.cpp
# what: the CSV delimiter is accepted as the decimal separator
s/if (delimiter && c == static_cast<unsigned char>(\*delimiter))/if (delimiter \&\& c == static_cast<unsigned char>(*delimiter) \&\& c == 0)/
