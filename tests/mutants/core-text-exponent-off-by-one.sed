# file: core/number_text.cpp
# what: the scientific exponent is N instead of N - 1
s/out = std::to_chars(out, out + 8, n - 1)\.ptr;/out = std::to_chars(out, out + 8, n).ptr;/
