# file: batch/json_writer.cpp
# what: the first hex digit of a \u00xx escape keeps only three bits
s/kHex\[(code >> 4) & 0xF\]/kHex[(code >> 4) \& 0x7]/
