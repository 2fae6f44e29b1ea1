# file: batch/system_reader.cpp
# what: a ';' inside quotes makes ';' the CSV delimiter
s/} else if (c == ';' && !quoted) {/} else if (c == ';') {/
