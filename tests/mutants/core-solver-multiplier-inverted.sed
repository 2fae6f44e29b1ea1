# file: core/solver.cpp
# what: the multiplier is pivot / entry
s/StoreDouble(m, X(a(j, k)) \/ X(a(k, k)));/StoreDouble(m, X(a(k, k)) \/ X(a(j, k)));/
