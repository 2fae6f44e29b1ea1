# file: web/page/ucitel.js
# what: the class table's points written with "." whatever the separator
# check: bash tests/mutants/web-check.sh page
s/    const number = (x) => String(x).replace('.', separator);/    const number = (x) => String(x);/
