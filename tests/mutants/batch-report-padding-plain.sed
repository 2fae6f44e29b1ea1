# file: batch/report.cpp
# what: columns of plain number texts are padded one space too wide
s/writer\.Spaces(widths\[column\] - lengths\[row\]\[column\]);/writer.Spaces(widths[column] - lengths[row][column] + 1);/
