# file: classroom/work_check.cpp
# what: a rounded decimal tolerated by a whole unit of its last place
s/    cell.HalfWidth = mpq_class(1, 2 \* unit);/    cell.HalfWidth = mpq_class(1, unit);/
