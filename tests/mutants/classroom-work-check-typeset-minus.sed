# file: classroom/work_check.cpp
# what: the typeset minus sign and the en dash not read as minus
s/    if (text.substr(i, 3) == "\\u2212" || text.substr(i, 3) == "\\u2013") {/    if (false) {/
