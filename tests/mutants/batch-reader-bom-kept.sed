# file: batch/system_reader.cpp
# what: a byte order mark at the start of the input is kept in the first cell
s/LineText(line_, lineNumber_ == 1)/LineText(line_, lineNumber_ < 0)/
