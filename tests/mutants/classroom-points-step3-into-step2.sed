# file: classroom/points.cpp
# what: the points of krok3 given to the second step
s/    if (key == "krok3") target = \&scheme.Steps\[2\];/    if (key == "krok3") target = \&scheme.Steps[1];/
