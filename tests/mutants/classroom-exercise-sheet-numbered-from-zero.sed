# file: classroom/exercise_sheet.cpp
# what: the exercises numbered from 0
s/    page += std::to_string(s + 1);/    page += std::to_string(s);/
