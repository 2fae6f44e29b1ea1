# file: core/solver.cpp
# what: back substitution adds the sum to the right-hand side
s/(X(b\[i\]) - X(x\[i\])) \/ X(a(i, i))/(X(b[i]) + X(x[i])) \/ X(a(i, i))/
