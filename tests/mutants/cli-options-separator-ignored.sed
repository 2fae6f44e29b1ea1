# file: cli/options.cpp
# what: --separator is ignored (by gauss4, generate and check alike)
s/if (separator.Option->count() > 0) return/if (separator.Option->count() > 1) return/
