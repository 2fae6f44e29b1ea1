# file: core/solver.cpp
# what: the right-hand side adds m times the pivot row
s/X(b\[j\]) - X(m) \* X(b\[k\])/X(b[j]) + X(m) * X(b[k])/
