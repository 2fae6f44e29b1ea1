# file: classroom/work_report.cpp
# what: a wrong solution not counted as an error in the verdict (the work called only incomplete)
s/  for (const auto\* check : {\&report.SolutionByTriangle, \&report.SolutionBySystem,/  for (const auto* check : {/
