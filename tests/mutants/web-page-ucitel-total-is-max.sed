# file: web/page/ucitel.js
# what: the class table's points column showing the most points
# check: bash tests/mutants/web-check.sh page
s/number(points.total), number(points.max)/number(points.max), number(points.max)/
