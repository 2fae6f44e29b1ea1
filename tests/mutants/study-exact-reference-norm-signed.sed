# file: study/exact_reference.cpp
# what: the norm adds negative entries with their sign
s/        sum -= value;/        sum += value;/
