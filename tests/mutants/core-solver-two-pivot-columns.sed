# file: core/solver.cpp
# what: elimination ends after column 2
s/for (int k = 1; k <= 3; ++k)/for (int k = 1; k <= 2; ++k)/
