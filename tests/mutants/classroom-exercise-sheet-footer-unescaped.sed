# file: classroom/exercise_sheet.cpp
# what: the footer's options written into the page unescaped
s/  page += EscapeHtml(OptionsText(options));/  page += OptionsText(options);/
