# file: batch/system_reader.cpp
# what: a byte order mark at the start of the input is kept in the first cell
s/if (lineNumber_ == 0 && std::string_view(line_)\.starts_with(kByteOrderMark)) {/if (lineNumber_ < 0 \&\& std::string_view(line_).starts_with(kByteOrderMark)) {/
