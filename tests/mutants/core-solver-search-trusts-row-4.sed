# file: core/solver.cpp
# what: the search never tests row 4 and takes it when rows above fail
s/while (found <= 4 && !IsUsable(a(found, k)))/while (found < 4 \&\& !IsUsable(a(found, k)))/
s/if (found > 4) return/if (!IsUsable(a(found, k))) return/
