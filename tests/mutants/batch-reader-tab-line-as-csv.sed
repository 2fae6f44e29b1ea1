# file: batch/system_reader.cpp
# what: a first line with TABs and a ',' is taken as CSV
s/line_\.find('\\t') == std::string::npos && line_\.find_first_of(";,") != std::string::npos/line_.find_first_of(";,") != std::string::npos/
