# file: classroom/work_check.cpp
# what: a work file's byte-order mark kept
s/  if (text.substr(0, 3) == "\\xEF\\xBB\\xBF") text.remove_prefix(3);  \/\/ a byte-order mark/  \/\/ a byte-order mark kept/
