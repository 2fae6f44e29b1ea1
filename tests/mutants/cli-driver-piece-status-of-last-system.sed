# file: cli/driver.cpp
# what: with several jobs, a piece of TSV input remembers only its last system's error
s/block\.AnyError = error || block\.AnyError;/block.AnyError = error;/
