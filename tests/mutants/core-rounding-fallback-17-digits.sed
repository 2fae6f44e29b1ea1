# file: core/decimal_rounding.cpp
# what: the library conversion is asked for 17 digits
s/std::chars_format::scientific, kGuardedDigits - 1);/std::chars_format::scientific, kGuardedDigits - 2);/
