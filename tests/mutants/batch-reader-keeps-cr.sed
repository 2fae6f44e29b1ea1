# file: batch/system_reader.cpp
# what: a CR before the line end is kept
s/if (line\.ends_with('\\r')) line\.remove_suffix(1);//
