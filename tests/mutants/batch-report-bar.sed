# file: batch/report.cpp
# what: no space after the bar before the right-hand side (in the report of plain number texts, the common one)
s/writer\.Put(" | ");/writer.Put(" |");/
