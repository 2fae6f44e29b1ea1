# file: batch/system_reader.cpp
# what: a CR before the line end is kept
s/if (!line_\.empty() && line_\.back() == '\\r') line_\.pop_back();//
