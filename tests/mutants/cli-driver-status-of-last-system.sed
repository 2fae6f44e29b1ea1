# file: cli/driver.cpp
# what: with one job, the exit status follows the last system only (the status is now kept in the driver)
s/anyError = SolveInto(output\.Pending(), \*cells, number, name, line, settings) || anyError;/anyError = SolveInto(output.Pending(), *cells, number, name, line, settings);/
