# file: core/solver.cpp
# what: the determinant is rounded once at the end instead of after each factor
s/double d = exchangeSign;/TExtended d = X(exchangeSign);/
s/StoreDouble(d, X(d) \* X(system\.Matrix(i, i)));/d = d * X(system.Matrix(i, i));/
s/  return d;/  double result;\n  StoreDouble(result, d);\n  return result;/
