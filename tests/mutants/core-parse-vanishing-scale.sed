# file: core/number_text.cpp
# what: scales from -5000 on give zero
s/kVanishingScale = -5120;/kVanishingScale = -5000;/
