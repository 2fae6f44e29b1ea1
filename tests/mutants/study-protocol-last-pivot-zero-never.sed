# file: study/protocol.cpp
# what: the last pivot's zero is never recorded
s/  if (column == 3) steps_.LastPivotZero = system.Matrix(4, 4) == 0;/  if (column == 3) steps_.LastPivotZero = false;/
