# file: window/string_grid_accessible.cpp
# what: child k is taken as column k / RowCount, row k % RowCount (cells numbered down the columns)
s/new TGridCellAccessible(Grid(), index % Grid()->ColCount(), index \/ Grid()->ColCount());/new TGridCellAccessible(Grid(), index \/ Grid()->RowCount(), index % Grid()->RowCount());/
