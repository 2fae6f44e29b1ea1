# file: study/protocol.cpp
# what: a diagnosis also for a run that ended in an error
s/  if (shown.Outcome == TStepOutcome::soStopped)/  if (shown.Outcome == TStepOutcome::soStopped || shown.Stage != TSolveStage::ssDone)/
