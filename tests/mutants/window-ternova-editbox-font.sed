# file: window/kivo_unit.cpp
# what: Ternova's determinant box keeps the window font
s/static_cast<QWidget\*>(GridReseni), static_cast<QWidget\*>(EditDeterm)}/static_cast<QWidget*>(GridReseni)}/
