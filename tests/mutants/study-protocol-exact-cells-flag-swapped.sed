# file: study/protocol.cpp
# what: the typed cells' exactness inverted
s/      report.InputExact\[i\]\[j\] = stored == value;/      report.InputExact[i][j] = stored != value;/
