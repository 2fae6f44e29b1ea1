# file: core/number_text.cpp
# what: the factor 10^(512 k) is applied first
/if (large != 0) value = apply(/d
/value = apply(value, TExtended::PowerOfTen(k % 32));/i\  if (large != 0) value = apply(value, TExtended::PowerOfTen(512 * large));
