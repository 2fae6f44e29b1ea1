# file: core/solver.cpp
# what: the multiplier stays in 64 bits instead of being stored as a double
s/double m;/const TExtended mx = X(a(j, k)) \/ X(a(k, k));/
/StoreDouble(m, /d
s/X(m)/mx/g
s/observer.MultiplierStored(k, j, m);/observer.MultiplierStored(k, j, mx.RoundToDouble());/
