# file: cli/driver.cpp
# what: with several jobs, a piece of TSV input remembers only its last system's error
s/SolveInto(block\.Out, cells, number++, name, line, settings_) || block\.AnyError;/SolveInto(block.Out, cells, number++, name, line, settings_);/
