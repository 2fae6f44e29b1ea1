# file: core/solver.cpp
# what: the last unknown is right side times pivot
s/X(b\[4\]) \/ X(lastPivot)/X(b[4]) * X(lastPivot)/
