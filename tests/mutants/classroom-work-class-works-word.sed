# file: classroom/work_class.cpp
# what: "5 práce" instead of "5 prací"
s/(count >= 1 \&\& count <= 4 ? " práce" : " prací")/(count >= 1 \&\& count <= 5 ? " práce" : " prací")/
