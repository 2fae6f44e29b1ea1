# file: classroom/work_class.cpp
# what: a name that a spreadsheet reads as a formula written as it is
s/    return "'" + text;/    return text;/
