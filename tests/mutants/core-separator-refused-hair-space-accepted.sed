# file: core/decimal_separator.cpp
# what: U+200A HAIR SPACE, the last of the spaces U+2000 to U+200A, is accepted as the decimal separator
s/(c >= 0x2000 && c <= 0x200A)/(c >= 0x2000 \&\& c < 0x200A)/
