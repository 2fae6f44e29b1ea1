# file: window/message_boxes.cpp
# what: the box is made wide enough for its caption alone, with no room for the title bar's icon and buttons
s/horizontalAdvance(message\.Caption) + kTitleBarButtonsWidth;/horizontalAdvance(message.Caption);/
