# file: classroom/points.cpp
# what: 2.05 points written as 2,5 (the leading zero of the hundredths lost)
s/(rest < 10 ? "0" : "")/std::string()/
