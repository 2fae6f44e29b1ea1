# file: window/application.cpp
# what: the error box shows the message without its full stop
s/QString::fromStdString(ErrorBoxText(message))/QString::fromStdString(message)/
