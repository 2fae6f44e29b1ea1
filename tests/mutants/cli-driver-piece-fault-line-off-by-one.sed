# file: cli/driver.cpp
# what: with several jobs, bad input in a TSV piece is named by the line after it
s/TPieceSource placed(block\.FirstLine - 1, /TPieceSource placed(block.FirstLine, /
