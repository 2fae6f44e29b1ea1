# file: batch/visible_text.cpp
# what: DEL counted as printable
s/  return byte >= 0x20 \&\& byte < 0x7F;/  return byte >= 0x20 \&\& byte <= 0x7F;/
