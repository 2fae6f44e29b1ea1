# file: core/decimal_rounding.cpp
# what: log10 2 estimated a little lower
# equivalent: an estimate one too low is corrected by the second attempt, one too high falls back to the exact library conversion
s/(p \* 315653) >> 20/(p * 315600) >> 20/
