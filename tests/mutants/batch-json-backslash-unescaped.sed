# file: batch/json_writer.cpp
# what: a backslash is not looked at, so it is written alone
s/special\['"'\] = special\['\\\\'\] = special\[0xC2\] = true;/special['"'] = special[0xC2] = true;/
