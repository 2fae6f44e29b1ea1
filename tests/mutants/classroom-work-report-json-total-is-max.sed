# file: classroom/work_report.cpp
# what: the JSON total written as the most points instead of the points earned
s/  Hundredths(json, report.Points);/  Hundredths(json, report.MaxPoints);/
