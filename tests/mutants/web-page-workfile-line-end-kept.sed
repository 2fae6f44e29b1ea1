# file: web/page/workfile.js
# what: a line end inside a cell kept in the saved work, cutting its line
# check: bash tests/mutants/web-check.sh page
# equivalent: every cell the page saves comes from a text input, whose value never holds a line break, or from lines already split at their ends, so no cell reaches the file with one
s/  return String(text).replace(\/\[\\t\\r\\n\]\/g, ' ');/  return String(text).replace(\/\\t\/g, ' ');/
