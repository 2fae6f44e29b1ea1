# file: cli/driver.cpp
# what: with several jobs, a piece of TSV input remembers only its last system's error
s/block\.AnyError = failed || block\.AnyError;/block.AnyError = failed;/
