# file: classroom/answer_key.cpp
# what: the determinant's sign negative after any number of exchanges
s/  mpq_class determinant = exchanges % 2 == 0 ? 1 : -1;/  mpq_class determinant = exchanges == 0 ? 1 : -1;/
