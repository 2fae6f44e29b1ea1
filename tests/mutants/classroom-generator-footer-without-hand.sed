# file: classroom/exercise_generator.cpp
# what: the sheet's footer omits --hand
/  if (options.Hand) text += " --hand";/d
