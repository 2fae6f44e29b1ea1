# file: core/solve_run.cpp
# what: the determinant gets +1 for the exchange sign
s/Determinant(system, elimination\.ExchangeSign)/Determinant(system, 1.0)/
