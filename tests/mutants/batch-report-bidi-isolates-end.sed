# file: batch/visible_text.cpp
# what: U+2069 POP DIRECTIONAL ISOLATE is not shown as its code
s/(c >= 0x2066 && c <= 0x2069)/(c >= 0x2066 \&\& c < 0x2069)/
