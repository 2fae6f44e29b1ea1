# file: batch/system_run.cpp
# what: an error is reported at the input stage whatever stage it came from
s/    report\.Outcome = TRunOutcome::roError;/    report.Outcome = TRunOutcome::roError;\n    result.Stage = TSolveStage::ssInput;/
