# file: batch/json_writer.cpp
# what: U+0080 is written as it is instead of as \u0080
s/static_cast<unsigned char>(text\[i + 1\]) >= 0x80;/static_cast<unsigned char>(text[i + 1]) > 0x80;/
