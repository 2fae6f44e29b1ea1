# file: core/solver.cpp
# what: the determinant ignores the exchange sign
s/double d = exchangeSign;/double d = exchangeSign * exchangeSign;/
