# file: batch/json_writer.cpp
# what: U+009F is written as it is instead of as \u009f
s/static_cast<unsigned char>(text\[i + 1\]) <= 0x9F &&/static_cast<unsigned char>(text[i + 1]) < 0x9F \&\&/
