# file: window/kivo_unit.cpp
# what: the stop message has the window caption as its caption
s/ShowInformation(CurrentApplicationTitle(),/ShowInformation(kFormCaption,/
