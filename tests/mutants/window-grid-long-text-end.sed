# file: window/string_grid.cpp
# what: a long cell shows the end of its text instead of its start
s/QString start = text\.left(end);/QString start = text.right(end);/
