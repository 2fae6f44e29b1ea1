# file: classroom/points.cpp
# what: a value with one decimal place read as hundredths (2,5 as 2,05)
/      if (places == 1) hundredths \*= 10;/d
