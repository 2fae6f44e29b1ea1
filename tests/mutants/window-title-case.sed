# file: window/application.cpp
# what: the title keeps the file name's case
s/name = name\.left(1) + name\.mid(1)\.toLower();/name = name.left(1) + name.mid(1);/
