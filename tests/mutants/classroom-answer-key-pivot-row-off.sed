# file: classroom/answer_key.cpp
# what: the pivot marked one row below its place
s/      if (i + 1 == pivotRow \&\& c + 1 == pivotColumn)/      if (i == pivotRow \&\& c + 1 == pivotColumn)/
