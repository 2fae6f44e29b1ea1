# file: classroom/work_report.cpp
# what: the right-hand side named as column 4
s/  return column == 5 ? "sloupec 5 (pravá strana)"/  return column == 4 ? "sloupec 5 (pravá strana)"/
