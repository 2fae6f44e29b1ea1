# file: core/number_text.cpp
# what: the factor 10^(32 j) is applied before 10^(k mod 32)
/if (middle != 0) value = apply(/d
/value = apply(value, TExtended::PowerOfTen(k % 32));/i\  if (middle != 0) value = apply(value, TExtended::PowerOfTen(32 * middle));
