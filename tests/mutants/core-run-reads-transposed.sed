# file: core/solve_run.cpp
# what: the input cells are read column for row
s/view\.MatrixCell(j - 1, i - 1)/view.MatrixCell(i - 1, j - 1)/
