# file: classroom/work_check.cpp
# what: the triangle's determinant negated after an even number of exchanges
s/  const int sign = end.Exchanges % 2 == 0 ? 1 : -1;/  const int sign = end.Exchanges == 0 ? 1 : -1;/
