# file: batch/visible_text.cpp
# what: U+061C ARABIC LETTER MARK is not shown as its code
s/return c == 0x061C || /return c == 0x061D || /
