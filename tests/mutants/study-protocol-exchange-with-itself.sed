# file: study/protocol.cpp
# what: a step without exchange records one with its own row
s/  current_.ExchangedWith = pivotRow != column ? pivotRow : 0;/  current_.ExchangedWith = pivotRow;/
