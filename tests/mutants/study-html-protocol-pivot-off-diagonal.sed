# file: study/html_protocol.cpp
# what: the pivot marked one row and one column off
s/      if (pivot != 0 \&\& row == column \&\& row + 1 == static_cast<std::size_t>(pivot))/      if (pivot != 0 \&\& row == column \&\& row == static_cast<std::size_t>(pivot))/
