# file: core/solver.cpp
# what: the determinant multiplies the diagonal from the last entry
s/for (int i = 1; i <= 4; ++i)/for (int i = 4; i >= 1; --i)/
