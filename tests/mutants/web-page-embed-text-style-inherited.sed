# file: web/page/embed.js
# what: the page's text style (its line height) inherited into an embedded page
# check: bash tests/mutants/web-check.sh page
s/  reset.textContent = '.page { all: initial; display: block; }';/  reset.textContent = '.page { display: block; }';/
