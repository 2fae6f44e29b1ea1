# file: core/solver.cpp
# what: the search stops at row 3 and takes row 4 untested
s/while (found <= 4 && !IsUsable(a(found, k)))/while (found <= 3 \&\& !IsUsable(a(found, k)))/
