# file: study/protocol.cpp
# what: a stop's column is searched below the diagonal only
s/    for (int i = column; i <= 4; ++i)/    for (int i = column + 1; i <= 4; ++i)/
