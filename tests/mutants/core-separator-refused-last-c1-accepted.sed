# file: core/decimal_separator.cpp
# what: U+009F, the last C1 control, is accepted as the decimal separator
s/(c >= 0x7F && c <= 0x9F)/(c >= 0x7F \&\& c < 0x9F)/
