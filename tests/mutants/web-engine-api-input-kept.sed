# file: web/engine/gauss4_api.js
# what: a record of solve() or protocol() keeping the "input" of a run's line
# check: bash tests/mutants/web-check.sh engine
/    delete value.input;/d
