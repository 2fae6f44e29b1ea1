# file: classroom/exercise_generator.cpp
# what: --singular draws rank 3 alone
s/    const int rank = static_cast<int>(random_.Between(2, 3));/    const int rank = static_cast<int>(random_.Between(3, 3));/
