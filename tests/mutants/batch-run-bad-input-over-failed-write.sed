# file: batch/batch_run.cpp
# what: bad input found first wins over a failed write
s/  return failure ? failure : inputFailure;/  return inputFailure ? inputFailure : failure;/
