# file: classroom/points.cpp
# what: the total summed without the determinant's points
s/ + scheme.Solution + scheme.Determinant;/ + scheme.Solution;/
