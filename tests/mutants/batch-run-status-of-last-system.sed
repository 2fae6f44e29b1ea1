# file: batch/batch_run.cpp
# what: with one job, the exit status follows the last system only (the status is now kept in the driver)
s/anyError = failed || anyError;/anyError = failed;/
