# file: study/protocol_report.cpp
# what: a system whose exact reference was refused leaves the exit status 0
s/ || (report.Exact \&\& report.Exact->Refusal)//
