# file: classroom/work_class.cpp
# what: a quote inside a CSV cell not doubled
/    if (c == '"') quoted += '"';/d
