# file: core/number_grammar.h
# what: a tab counts as a leading space
0,/while (p != end && \*p == ' ')/s//while (p != end \&\& *p <= ' ')/
