# file: core/solver.cpp
# what: Ternova stops at the last pivot only when it is zero
s/? lastPivot == 0 : !IsUsable(lastPivot)/? lastPivot == 0 : lastPivot == 0/
