# file: window/string_grid_accessible.cpp
# what: cellAt accepts the column count
s/column < 0 || column >= columnCount()) return nullptr;/column < 0 || column > columnCount()) return nullptr;/
