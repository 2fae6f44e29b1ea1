# file: app/gauss4.cpp
# what: --separator is ignored
s/separatorOption->count() > 0 ?/separatorOption->count() > 1 ?/
