# file: core/number_text.cpp
# what: trailing zeros are not dropped
s/while (digits\[k - 1\] == '0')/while (k > kFormatDigits \&\& digits[k - 1] == '0')/
