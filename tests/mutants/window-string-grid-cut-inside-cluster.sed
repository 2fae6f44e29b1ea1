# file: window/string_grid.cpp
# what: a long text's painted start cut inside a grapheme cluster
s/  if (finder.isAtBoundary()) return at;/  return at;/
