# file: core/number_text.cpp
# what: the second rounding looks at the 17th digit
s/if (digits\[kFormatDigits\] >= '5')/if (digits[kFormatDigits + 1] >= '5')/
