# file: core/number_text.cpp
# what: the middle factor takes k/32 mod 32
s/(k \/ 32) % 16/(k \/ 32) % 32/
