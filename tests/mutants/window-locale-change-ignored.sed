# file: window/application.cpp
# what: a settings change does not read the separator again
s/    decimalSeparator_ = LocaleDecimalSeparator();/    {}/
