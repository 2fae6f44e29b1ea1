# file: classroom/exercise_sheet.cpp
# what: the sign between two terms written the other way round
s/      if (c != 0 \&\& !first) cells += c < 0 ? std::string(kMinus) : std::string("+");/      if (c != 0 \&\& !first) cells += c > 0 ? std::string(kMinus) : std::string("+");/
