# file: window/string_grid_accessible.cpp
# what: a cell's description names its column as the row and its row as the column
/"%1, řádek %2, sloupec %3"/{n;n;s/\.arg(row + 1)/.arg(col + 1)/;n;s/\.arg(col + 1)/.arg(row + 1)/}
