# file: core/solver.cpp
# what: Kivo_Pro tests the last pivot against the threshold
s/? lastPivot == 0 : !IsUsable(lastPivot)/? !IsUsable(lastPivot) : !IsUsable(lastPivot)/
