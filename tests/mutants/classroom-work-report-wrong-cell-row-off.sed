# file: classroom/work_report.cpp
# what: the wrong cell marked one row below its place in the HTML report
s/      if (i + 1 == wrongRow \&\& c + 1 == wrongColumn) classes += " wrong";/      if (i == wrongRow \&\& c + 1 == wrongColumn) classes += " wrong";/
