# file: core/solver.cpp
# what: m x entry written entry x m
# equivalent: a product of two values is rounded the same whichever is written first
s/X(a(j, c)) - X(m) \* X(a(k, c))/X(a(j, c)) - X(a(k, c)) * X(m)/
