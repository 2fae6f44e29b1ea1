# file: window/form.cpp
# what: the determinant box is its font's height plus 6
s/kEditBoxPadding = 8;/kEditBoxPadding = 6;/
