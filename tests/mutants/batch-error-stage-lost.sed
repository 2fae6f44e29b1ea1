# file: batch/system_run.cpp
# what: an error is reported at the input stage whatever stage it came from
s/    report\.Stage = stage;/    report.Stage = TSolveStage::ssInput;/
