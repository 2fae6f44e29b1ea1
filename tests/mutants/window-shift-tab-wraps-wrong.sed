# file: window/string_grid_input.cpp
# what: Shift+Tab from the first cell goes to the second-to-last
s/(next ? 1 : count - 1)/(next ? 1 : count - 2)/
