# file: batch/system_reader.cpp
# what: in a long quoted CSV cell (a line past 64 KiB), a doubled quote is kept doubled
/cell\[out++\] = cell\[in\];/{n;s/if (cell\[in\] == '"') ++in;//}
