# file: core/utf8.cpp
# what: U+061C ARABIC LETTER MARK is not shown as its code
s/{0x061C, 0x061C}/{0x061D, 0x061D}/
