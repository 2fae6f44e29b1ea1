# file: classroom/work_check.cpp
# what: the determinant's follow-through forgets the factors of the scaled rows
s/  product = product \/ end.Scale;/  product = product;/
