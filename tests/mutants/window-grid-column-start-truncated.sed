# file: window/string_grid.cpp
# what: a column's edge is cut down to a device pixel instead of rounded to the nearest
s/return inside\.left() + qRound(col \* (defaultColWidth_ + kGridLineWidth) \* scale\.x());/return inside.left() + static_cast<int>(col * (defaultColWidth_ + kGridLineWidth) * scale.x());/
