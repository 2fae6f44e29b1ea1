# file: window/application.cpp
# what: the program returns the loop's own code
/^  exec();$/s//  return exec();/
