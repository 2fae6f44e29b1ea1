# file: batch/json_writer.cpp
# what: a double quote is written without its backslash
s/out += "\\\\\\"";/out += "\\"";/
