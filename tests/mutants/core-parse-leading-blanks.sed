# file: core/number_text.cpp
# what: a tab counts as a leading space
0,/while (pos < size && text\[pos\] == ' ')/s//while (pos < size \&\& text[pos] <= ' ')/
