# file: classroom/exercise_generator.cpp
# what: a stop counted as an exchange
s/    if (pivotRow != 0 \&\& pivotRow != column) ++Exchanges;/    if (pivotRow != column) ++Exchanges;/
