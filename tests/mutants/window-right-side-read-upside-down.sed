# file: window/kivo_unit.cpp
# what: the right-hand sides are read from the bottom up
s/form_\.GridSlPrStran->Cell(0, row)/form_.GridSlPrStran->Cell(0, 3 - row)/
