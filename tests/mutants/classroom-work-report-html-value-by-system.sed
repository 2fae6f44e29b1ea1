# file: classroom/work_report.cpp
# what: the HTML verdict of the solution and determinant judged by the system, not the student's matrix
s/            Verdict(byTriangle->Problem.empty() ? byTriangle->Correct : bySystem->Correct) +/            Verdict(bySystem->Correct) +/
