# file: classroom/answer_key.cpp
# what: back substitution adds the known terms instead of subtracting them
s/        sum -= exact\[i\]\[c\] \* x\[c\];/        sum += exact[i][c] * x[c];/
