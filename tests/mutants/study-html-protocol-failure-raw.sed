# file: study/html_protocol.cpp
# what: the failure that ended the run written unescaped
/Vstup nelze dočíst/{n;s/    AppendText(text, failure);/    text += failure;/}
