# file: web/engine/engine.cpp
# what: the generator's --exchange once and twice taken for each other
# check: bash tests/mutants/web-check.sh engine
s/    options.Exchanges = exchange == "twice" ? 2 : exchange == "once" ? 1 : 0;/    options.Exchanges = exchange == "twice" ? 1 : exchange == "once" ? 2 : 0;/
