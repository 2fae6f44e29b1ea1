# file: core/number_text.cpp
# what: the separator comes one digit late in fixed notation above 1
s/put(significant\.substr(0, static_cast<std::size_t>(n)));/put(significant.substr(0, static_cast<std::size_t>(n + 1)));/
