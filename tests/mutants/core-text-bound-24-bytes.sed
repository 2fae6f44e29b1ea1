# file: core/number_text.h
# what: a number text is bounded by 24 bytes, one short of 22 characters with a 4-byte separator
s/kMaxNumberTextBytes = 25;/kMaxNumberTextBytes = 24;/
