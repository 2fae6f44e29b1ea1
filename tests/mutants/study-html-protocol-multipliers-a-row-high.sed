# file: study/html_protocol.cpp
# what: the multipliers shown one row too high
s|      const std::size_t first = static_cast<std::size_t>(pivot);  // row index of row pivot + 1|      const std::size_t first = static_cast<std::size_t>(pivot) - 1;|
