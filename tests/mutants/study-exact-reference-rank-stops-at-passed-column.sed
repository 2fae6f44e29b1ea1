# file: study/exact_reference.cpp
# what: a column without pivot ends the rank count
s/    if (found == 4) continue;/    if (found == 4) break;/
