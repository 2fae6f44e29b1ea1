# file: core/number_text.cpp
# what: one zero too many after "0." in fixed notation
s/append(static_cast<std::size_t>(-n), '0');/append(static_cast<std::size_t>(1 - n), '0');/
