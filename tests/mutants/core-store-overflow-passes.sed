# file: core/extended.h
# what: a store beyond the double range stores an infinity
s/if (!std::isfinite(rounded)) \[\[unlikely\]\]/if (std::isnan(rounded)) [[unlikely]]/
