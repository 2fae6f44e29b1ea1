# file: core/utf8.cpp
# what: U+2069 POP DIRECTIONAL ISOLATE and the format characters after it are not shown as their codes
s/{0x2060, 0x206F}/{0x2060, 0x2068}/
