# file: classroom/work_class.cpp
# what: the points column of the class table showing the most points instead of the points earned
s/  row.push_back(PointsText(report.Points, separator));/  row.push_back(PointsText(report.MaxPoints, separator));/
