# file: web/page/workfile.js
# what: a line end inside a cell kept in the saved work, cutting its line
# check: bash tests/mutants/web-check.sh page
s/  return String(text).replace(\/\[\\t\\r\\n\]\/g, ' ');/  return String(text).replace(\/\\t\/g, ' ');/
