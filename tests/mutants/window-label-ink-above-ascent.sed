# file: window/form.cpp
# what: a label does not grow for ink above the font's ascent, so the caron of "Ř" is cut (replaces "a label is not sized when made": labels are now sized only when fitted)
s/const int top = std::max(0, -ink\.top() - metrics\.ascent());/const int top = 0;/
