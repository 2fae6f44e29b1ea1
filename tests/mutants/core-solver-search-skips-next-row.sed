# file: core/solver.cpp
# what: the search starts two rows below the pivot
s/int found = k + 1;/int found = k + 2;/
