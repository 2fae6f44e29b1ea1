# file: core/decimal_separator.cpp
# what: a separator must be one byte
s/CountCharacters(text) != 1/text.size() != 1/
