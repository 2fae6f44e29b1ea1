# file: cli/driver.cpp
# what: with several jobs, the exit status follows the last block of systems only
s/anyError_ = anyError_ || block\.AnyError;/anyError_ = block.AnyError;/
