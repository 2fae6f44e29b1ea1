# file: cli/driver.cpp
# what: with one job, the exit status follows the last system only (the status is now kept in the driver)
s/SolveInto(output\.Pending(), \*cells, number, name, line, separator, settings) || anyError;/SolveInto(output.Pending(), *cells, number, name, line, separator, settings);/
