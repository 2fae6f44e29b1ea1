# file: core/solver.cpp
# what: the determinant leaves out the last pivot
s/for (int i = 1; i <= 4; ++i)/for (int i = 1; i <= 3; ++i)/
