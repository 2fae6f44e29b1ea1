# file: batch/visible_text.cpp
# what: a code of three hex digits is not padded to four ("<U+61C>")
s/std::max<std::ptrdiff_t>(0, 4 - (end - hex))/std::max<std::ptrdiff_t>(0, 3 - (end - hex))/
