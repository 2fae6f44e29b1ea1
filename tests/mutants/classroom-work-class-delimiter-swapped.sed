# file: classroom/work_class.cpp
# what: the CSV delimiter chosen for the other separator
s/  const char delimiter = separator.Utf8() == "," ? ';' : ',';/  const char delimiter = separator.Utf8() == "," ? ',' : ';';/
