# file: window/message_boxes.cpp
# what: a text too long for the screen stays in the label instead of a scrolling field
s/(surelyLong || wrapped\.width() > wrapWidth || wrapped\.height() > textHeightLimit)/(surelyLong || wrapped.width() > wrapWidth)/
