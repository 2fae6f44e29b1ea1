# file: core/linear_system.h
# what: the matrix is stored column by column
s/return values_\[i - 1\]\[j - 1\];/return values_[j - 1][i - 1];/g
