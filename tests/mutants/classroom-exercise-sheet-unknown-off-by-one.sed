# file: classroom/exercise_sheet.cpp
# what: the unknowns numbered from 0
s/      cells += Term(c, j + 1, first);/      cells += Term(c, j, first);/
