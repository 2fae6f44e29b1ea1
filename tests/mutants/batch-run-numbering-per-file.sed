# file: batch/batch_run.h
# what: with one job, the systems are numbered from 1 in each file instead of across the files
s/^      const std::string& name = names_\[i\];/&\n      number = 0;/
