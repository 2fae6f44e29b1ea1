# file: core/number_text.cpp
# what: the 64-bit digit integer overflows by one digit
s/(std::numeric_limits<std::uint64_t>::max() - exactDigit) \/ 10/std::numeric_limits<std::uint64_t>::max() \/ 10/
