# file: core/number_text.cpp
# what: "-0" reads as a positive zero
s/return negative ? -value : value;/return negative \&\& !value.IsZero() ? -value : value;/
