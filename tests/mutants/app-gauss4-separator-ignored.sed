# file: app/gauss4.cpp
# what: --separator is ignored
s/if (separatorOption->count() > 0) {/if (separatorOption->count() > 1) {/
