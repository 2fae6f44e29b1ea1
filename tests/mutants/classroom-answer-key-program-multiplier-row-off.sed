# file: classroom/answer_key.cpp
# what: the program's multipliers named by the row above
s/                            std::to_string(k + 2 + m) + ": " +/                            std::to_string(k + 1 + m) + ": " +/
