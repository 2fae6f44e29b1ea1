# file: classroom/work_class.cpp
# what: the text table's widths counted in bytes, not in characters
s/    width += (static_cast<unsigned char>(c) \& 0xC0) != 0x80;/    width += c != 0;/
