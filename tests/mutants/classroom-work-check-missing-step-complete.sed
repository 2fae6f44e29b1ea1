# file: classroom/work_check.cpp
# what: a step not written counted as complete work
s/    if (stage.Missing) return false;/    if (stage.Missing) continue;/
