# file: classroom/work_check.cpp
# what: the other row's multiplier named by its place in the previous matrix
s/        if (from\[at\] == t) error.OtherRow = at + 1;/        if (from[at] == t) error.OtherRow = t + 1;/
