# file: core/number_grammar.h
# what: in a word of eight bytes, ":" to "?" count as digits
s/| (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)/| 0x0303030303030303/
