# file: batch/report.cpp
# what: the report's heading names the input as its bytes stand, control characters included
/out += " (";/{n;s/AppendVisible(out, input);/out += input;/}
