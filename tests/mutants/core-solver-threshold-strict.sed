# file: core/solver.cpp
# what: a pivot equal to the threshold counts as negligible
s/return std::fabs(entry) >= PivotThreshold;/return std::fabs(entry) > PivotThreshold;/
