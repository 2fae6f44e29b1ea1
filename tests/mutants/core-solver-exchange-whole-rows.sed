# file: core/solver.cpp
# what: the exchange moves columns 1 to k-1 too
0,/for (int c = k; c <= 4; ++c)/s//for (int c = 1; c <= 4; ++c)/
