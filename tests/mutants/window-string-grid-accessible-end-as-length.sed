# file: window/string_grid_accessible.cpp
# what: a cell's text end offset taken as a length
s/    return whole.mid(start, end - start);/    return whole.mid(start, end);/
