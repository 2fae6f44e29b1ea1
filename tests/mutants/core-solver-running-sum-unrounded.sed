# file: core/solver.cpp
# what: the running sum stays in 64 bits until the row is done
s/    for (int c = i + 1; c <= 4; ++c)/    TExtended sum = X(x[i]);\n    for (int c = i + 1; c <= 4; ++c)/
s/StoreDouble(x\[i\], X(a(i, c)) \* X(x\[c\]) + X(x\[i\]));/sum = X(a(i, c)) * X(x[c]) + sum;\n    StoreDouble(x[i], sum);/
