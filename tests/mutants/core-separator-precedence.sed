# file: core/decimal_separator.cpp
# what: LC_NUMERIC before LC_ALL
s/{"LC_ALL", "LC_NUMERIC", "LANG"}/{"LC_NUMERIC", "LC_ALL", "LANG"}/
