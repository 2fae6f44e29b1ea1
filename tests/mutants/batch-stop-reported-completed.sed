# file: batch/system_run.cpp
# what: a stop is reported as completed
s/result\.Outcome == TStepOutcome::soStopped ? TRunOutcome::roStopped/result.Outcome == TStepOutcome::soCompleted ? TRunOutcome::roStopped/
