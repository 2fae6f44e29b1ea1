# file: web/page/okno.js
# what: a pasted block's right sides all written into the first row it covers
# check: bash tests/mutants/web-check.sh page
s/      else if (at === 4) rhs.SetCell(0, row + r, rows\[r\]\[c\]);/      else if (at === 4) rhs.SetCell(0, row, rows[r][c]);/
