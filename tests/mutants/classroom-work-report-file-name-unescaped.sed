# file: classroom/work_report.cpp
# what: the work's file name written into the HTML report unescaped
s/  html += "<p class=\\"file\\">Práce: " + EscapeHtml(report.Name) + "<\/p>\\n";/  html += "<p class=\\"file\\">Práce: " + report.Name + "<\/p>\\n";/
