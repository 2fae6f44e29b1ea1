# file: study/html_protocol.cpp
# what: the exact cells marked inexact and the inexact ones not
s/      if (inexact != nullptr \&\& !(\*inexact)\[row\]\[column\])/      if (inexact != nullptr \&\& (*inexact)[row][column])/
