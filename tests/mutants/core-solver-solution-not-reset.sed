# file: core/solver.cpp
# what: the running sums start from the previous solution
/x\[1\] = x\[2\] = x\[3\] = +0.0;/d
