# file: app/gauss4.cpp
# what: the exit status follows the last system only
s/anyError = anyError || report\.Outcome == gauss::batch::TRunOutcome::roError;/anyError = report.Outcome == gauss::batch::TRunOutcome::roError;/
