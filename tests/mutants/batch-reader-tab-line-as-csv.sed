# file: batch/system_reader.cpp
# what: a first line with TABs and a ',' is taken as CSV
s/const bool csv = text\.find('\\t') == std::string_view::npos &&/const bool csv =/
