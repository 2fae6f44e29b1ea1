# file: core/linear_system.h
# what: the matrix is stored column by column
s/return values_\[static_cast<std::size_t>(i - 1)\]\[static_cast<std::size_t>(j - 1)\];/return values_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];/g
