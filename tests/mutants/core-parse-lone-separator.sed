# file: core/number_grammar.h
# what: a lone separator is rejected
s/if (parts.IntegerDigits.empty() && !hasSeparator)/if (parts.IntegerDigits.empty() \&\& (!hasSeparator || parts.FractionDigits.empty()))/
