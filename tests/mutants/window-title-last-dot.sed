# file: window/application.cpp
# what: the title is cut before the last full stop
s/name\.indexOf(QLatin1Char('\.'))/name.lastIndexOf(QLatin1Char('.'))/
