# file: core/number_text.cpp
# what: the scientific exponent is N instead of N - 1
s/exponentBuffer + sizeof exponentBuffer, n - 1);/exponentBuffer + sizeof exponentBuffer, n);/
