# file: window/kivo_unit.cpp
# what: a label is not sized to its caption when made
/label->resize(label->sizeHint());/d
