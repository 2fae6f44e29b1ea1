# file: core/solver.cpp
# what: an exchange does not negate the sign
/exchangeSign = -exchangeSign;/d
