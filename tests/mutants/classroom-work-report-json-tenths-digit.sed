# file: classroom/work_report.cpp
# what: the JSON points' tenths digit taken from the hundredths (2.5 as 2.0)
s/    out += static_cast<char>('0' + fraction \/ 10);/    out += static_cast<char>('0' + fraction % 10);/
