# file: classroom/exercise_generator.cpp
# what: no empty line between two systems
/    if (s > 0) text += '\\n';/d
