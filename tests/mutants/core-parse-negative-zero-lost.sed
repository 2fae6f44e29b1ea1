# file: core/number_text.cpp
# what: "-0" reads as a positive zero
s/return parts->Negative ? -value : value;/return parts->Negative \&\& !value.IsZero() ? -value : value;/
