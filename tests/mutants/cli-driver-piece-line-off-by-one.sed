# file: cli/driver.cpp
# what: with several jobs, a system of a TSV piece is named by the line after its first
s/const long line = block\.FirstLine - 1 + reader\.FirstLine();/const long line = block.FirstLine + reader.FirstLine();/
