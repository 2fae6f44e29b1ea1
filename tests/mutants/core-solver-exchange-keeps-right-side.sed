# file: core/solver.cpp
# what: the right-hand sides are not exchanged
/std::swap(b\[k\], b\[found\]);/d
