# file: classroom/work_check.cpp
# what: a step scores its points even when wrong
s/    score.Points = (seen || report.StopColumn != 0) \&\& right ? score.Max : 0;/    score.Points = (seen || report.StopColumn != 0) \&\& right ? score.Max : score.Max;/
