# file: batch/visible_text.cpp
# what: a code of three hex digits is not padded to four ("<U+61C>")
s/std::ptrdiff_t pad = 4 - (end - hex)/std::ptrdiff_t pad = 3 - (end - hex)/
