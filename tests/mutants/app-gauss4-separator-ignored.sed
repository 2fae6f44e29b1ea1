# file: app/gauss4.cpp
# what: --separator is ignored
s/if (line.SeparatorOption->count() > 0) {/if (line.SeparatorOption->count() > 1) {/
