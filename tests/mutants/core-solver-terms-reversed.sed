# file: core/solver.cpp
# what: back substitution adds the terms from column 4 down
s/for (int c = i + 1; c <= 4; ++c)/for (int c = 4; c >= i + 1; --c)/
