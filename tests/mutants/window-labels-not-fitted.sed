# file: window/form.cpp
# what: scaling at load does not size the labels to their captions again
s/^      FitLabelToCaption(\*label);/      (void)label;\n      (void)\&FitLabelToCaption;/
