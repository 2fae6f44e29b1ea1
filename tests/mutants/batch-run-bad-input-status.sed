# file: batch/batch_run.cpp
# what: unreadable input exits with 1 (the status is now chosen in the driver, not in gauss4.cpp)
s/return {esBadInput, Located(/return {esSystemError, Located(/
