# file: window/kivo_unit.cpp
# what: the right-hand sides are read from the bottom up
s/  std::string_view RightSideCell(int row) override { return Read(\*form_\.GridSlPrStran, 0, row); }/  std::string_view RightSideCell(int row) override { return Read(*form_.GridSlPrStran, 0, 3 - row); }/
