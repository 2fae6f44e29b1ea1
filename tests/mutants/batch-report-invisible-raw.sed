# file: batch/visible_text.cpp
# what: an invisible control (a bidirectional control, U+2028, U+200B) reaches the report and the pages raw
s/appendPlain(out, CodeText(c.Code));/out.append(text, plain, c.Length);/
