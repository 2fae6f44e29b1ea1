# file: window/string_grid_accessible.cpp
# what: the table's cellAt(row, column) gives the cell at column row, row column
s/return child(CellIndex(\*Grid(), column, row));/return child(CellIndex(*Grid(), row, column));/
