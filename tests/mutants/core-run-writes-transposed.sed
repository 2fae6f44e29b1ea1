# file: core/solve_run.cpp
# what: the eliminated matrix is written column for row
s/view\.WriteEliminatedMatrixCell(j - 1, i - 1,/view.WriteEliminatedMatrixCell(i - 1, j - 1,/
