# file: core/solver.h
# what: the threshold is 1e-7
s/PivotThreshold = 1e-8;/PivotThreshold = 1e-7;/
