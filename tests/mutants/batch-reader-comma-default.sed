# file: batch/system_reader.cpp
# what: a CSV first line without ';' is taken as ';'-delimited instead of ','-delimited
/bool quoted = false;/{n;s/delimiter_ = ',';/delimiter_ = ';';/}
