# file: window/string_grid.cpp
# what: a logical pixel of the grid's lines is the scale rounded up, so at 1.25 the lines are two device pixels wide
s/const QSize unit(std::max(1, qRound(scale\.x())), std::max(1, qRound(scale\.y())));/const QSize unit(std::max(1, qCeil(scale.x())), std::max(1, qCeil(scale.y())));/
