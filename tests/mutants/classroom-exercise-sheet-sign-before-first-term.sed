# file: classroom/exercise_sheet.cpp
# what: a sign written before the first term when the coefficients before it are zero
s/      if (c != 0 \&\& !first) cells += /      if (c != 0) cells += /
