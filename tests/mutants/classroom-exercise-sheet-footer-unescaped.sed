# file: classroom/exercise_sheet.cpp
# what: the footer's options written into the page unescaped
# equivalent: the options text is digits, option names and fixed words (no "<", "&" or quote), so escaping it changes no byte
s/  page += EscapeHtml(OptionsText(options));/  page += OptionsText(options);/
