# file: core/number_text.cpp
# what: the message buffer holds 4097 characters
s/kMessageLimit = 4096;/kMessageLimit = 4097;/
