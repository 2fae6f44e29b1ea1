# file: web/engine/engine.cpp
# what: the twentieth cell (the last right side) of a request dropped
# check: bash tests/mutants/web-check.sh engine
s/  for (std::size_t i = 0; i < values.size() \&\& i < 20; ++i)/  for (std::size_t i = 0; i < values.size() \&\& i < 19; ++i)/
