# file: classroom/exercise_generator.cpp
# what: the sheet's footer omits --singular
/  if (options.Singular) text += " --singular";/d
