# file: core/solver.cpp
# what: column k of a row is left as it was instead of computed
/for (int c = k; c <= 4; ++c)/{N;s/for (int c = k; c <= 4; ++c)\(\n *StoreDouble(a(j, c)\)/for (int c = k + 1; c <= 4; ++c)\1/}
