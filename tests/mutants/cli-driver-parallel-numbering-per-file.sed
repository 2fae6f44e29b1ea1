# file: cli/driver.cpp
# what: with several jobs, the systems are numbered from 1 in each file instead of across the files
s/^      const std::string& name = walker\.Names()\[i\];/&\n      number = 0;/
