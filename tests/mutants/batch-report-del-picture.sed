# file: batch/visible_text.cpp
# what: DEL is shown as U+247F instead of its picture U+2421
s/lead == 0x7F ? char32_t{0x2421} : 0x2400u + lead/0x2400u + lead/
