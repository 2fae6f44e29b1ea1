# file: batch/system_run.cpp
# what: the message is reported without the error box's full stop
s/report\.Message = ErrorBoxText(e\.Message());/report.Message = e.Message();/
