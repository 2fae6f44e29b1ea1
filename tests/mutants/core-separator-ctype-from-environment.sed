# file: core/decimal_separator.cpp
# what: the separator is decoded in the character set of LC_CTYPE
s/newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, name, nullptr)/newlocale(LC_NUMERIC_MASK, name, newlocale(LC_CTYPE_MASK, "", nullptr))/
