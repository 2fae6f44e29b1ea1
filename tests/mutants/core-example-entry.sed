# file: core/default_system.cpp
# what: the example has 1 for 0 in RightSide[3]
s/{2, 3, -1, 1, 0},/{2, 3, -1, 1, 1},/
