# file: classroom/exercise_generator.cpp
# what: a seed beyond 2^64 - 1 is taken (as 0) instead of refused
s/if (error != std::errc() || end != /if (end != /
