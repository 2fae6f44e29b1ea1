# file: batch/report.cpp
# what: no space after the bar before the right-hand side
s/text += " | ";/text += " |";/
