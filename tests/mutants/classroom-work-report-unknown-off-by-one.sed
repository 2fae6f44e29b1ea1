# file: classroom/work_report.cpp
# what: the wrong unknown named one place off (x0 for x1)
s/  if (solution) line += "x" + std::to_string(e.Row) + " ";/  if (solution) line += "x" + std::to_string(e.Row - 1) + " ";/
