# file: batch/visible_text.cpp
# what: U+001F is written as it is
s/return byte >= 0x20 && byte < 0x7F;/return byte >= 0x1F \&\& byte < 0x7F;/
