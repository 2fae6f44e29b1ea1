# file: core/decimal_separator.cpp
# what: the digit 0 is accepted as the decimal separator
s/if (c >= '0' && c <= '9') return Msgid("a digit/if (c >= '1' \&\& c <= '9') return Msgid("a digit/
