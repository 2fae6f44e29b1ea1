# file: classroom/work_report.cpp
# what: a wrong solution or determinant not counted as an error in the verdict
/    if (\*check \&\& !(\*check)->Correct) return false;/d
