# file: batch/system_reader.cpp
# what: a doubled quote inside a quoted CSV cell is kept doubled
s/text\.remove_prefix(quote + 2);/text.remove_prefix(quote + 1);/
