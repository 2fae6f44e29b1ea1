# file: batch/batch_run.cpp
# what: a failed write exits with 1, as if a system had ended in an error
s/return {esWriteFailed,/return {esSystemError,/
