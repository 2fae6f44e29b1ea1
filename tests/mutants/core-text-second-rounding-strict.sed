# file: core/number_text.cpp
# what: a 16th digit of 5 rounds down
s/if (digits\[kFormatDigits\] >= '5')/if (digits[kFormatDigits] > '5')/
