# file: core/number_text.cpp
# what: fixed notation goes down to 0.00001
s/kFixedLow = -3;/kFixedLow = -4;/
