# file: core/decimal_rounding.cpp
# what: every magnitude goes the library way
# equivalent: the library conversion is exact, so it gives the same digits; the integer way only saves time
s/for (int attempt = 0; attempt < 2; ++attempt) {/for (int attempt = 0; attempt < 0; ++attempt) {/
