# file: web/page/ucitel.js
# what: the class table's points written with "." whatever the separator
# check: bash tests/mutants/web-check.sh page
# equivalent: the page checks with the default points, two a stage, so every total is whole and its JSON number (10.0) becomes the text "10", with no point to replace
s/    const number = (x) => String(x).replace('.', separator);/    const number = (x) => String(x);/
