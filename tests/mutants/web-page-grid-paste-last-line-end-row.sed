# file: web/page/grid.js
# what: a pasted block's last line end read as one more, empty row
# check: bash tests/mutants/web-check.sh page
/  if (lines.length > 1 \&\& lines\[lines.length - 1\] === '') lines.pop();/d
