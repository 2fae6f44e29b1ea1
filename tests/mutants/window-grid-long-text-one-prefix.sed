# file: window/string_grid.cpp
# what: a long cell shows only its first 64 characters even where more would fit
s/if (metrics\.horizontalAdvance(start) > width || length >= kVisibleLimit) return start;/if (metrics.horizontalAdvance(start) > width || length >= kVisibleLimit || true) return start;/
