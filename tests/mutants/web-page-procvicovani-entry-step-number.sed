# file: web/page/procvicovani.js
# what: the entry titled with the step already done, not the next one
# check: bash tests/mutants/web-check.sh page
s/    const n = state.steps.length + 1;/    const n = state.steps.length;/
