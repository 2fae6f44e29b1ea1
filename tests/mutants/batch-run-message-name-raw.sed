# file: batch/batch_run.cpp
# what: a message on standard error names the input as its bytes stand, control characters included
s/std::string message = VisibleText(inputName);/std::string message(inputName);/
