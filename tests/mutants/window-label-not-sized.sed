# file: window/kivo_unit.cpp
# what: a label is not sized to its caption when made
# equivalent: ScaleAtLoad sizes every label to its caption again (TForm::FitAutoSizedControls) before the window is first shown
/label->resize(label->sizeHint());/d
