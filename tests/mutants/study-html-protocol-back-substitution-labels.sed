# file: study/html_protocol.cpp
# what: the back substitution labelled x1, x2, ... in the order computed
s/      out += "x" + std::to_string(4 - i) + " = <span class=\\"value\\">";/      out += "x" + std::to_string(i + 1) + " = <span class=\\"value\\">";/
