# file: core/decimal_separator.cpp
# what: an empty locale variable counts as set
s/if (value != nullptr && \*value != '\\0') return {value, variable};/if (value != nullptr) return {value, variable};/
