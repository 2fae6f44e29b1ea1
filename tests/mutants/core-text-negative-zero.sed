# file: core/number_text.cpp
# what: a negative zero is written "-0"
s/if (value == 0) return "0";/if (value == 0) return std::signbit(value) ? "-0" : "0";/
