# file: core/number_text.cpp
# what: a lone separator is rejected
s/if (integerDigits == 0 && !hasSeparator)/if (integerDigits == 0 \&\& (!hasSeparator || fractionDigits == 0))/
