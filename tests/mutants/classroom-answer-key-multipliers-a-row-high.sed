# file: classroom/answer_key.cpp
# what: the exact multipliers shown one row too high
s/      exactMultipliers\[i\] = Fraction(m, separator);/      exactMultipliers[i - 1] = Fraction(m, separator);/
