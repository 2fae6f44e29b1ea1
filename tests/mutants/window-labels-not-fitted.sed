# file: window/form.cpp
# what: scaling at load does not size the labels to their captions again
s/label->resize(label->sizeHint());/label->resize(label->size());/
