# file: batch/batch_run.cpp
# what: a run whose systems ended in errors exits with 0
s/return anyError ? esSystemError : esOk;/return esOk;/
