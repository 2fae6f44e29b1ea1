# file: cli/driver.cpp
# what: with several jobs, a block's reports go before those still waiting for the sink instead of after them
s/output_\.Pending()\.append(block\.Out);/output_.Pending().insert(0, block.Out);/
