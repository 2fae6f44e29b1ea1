# file: batch/report.cpp
# what: columns are padded one space too wide
s/if (used < width) out\.append(width - used, ' ');/if (used < width) out.append(width - used + 1, ' ');/
