# file: window/string_grid_input.cpp
# what: Enter starts an edit with the caret at the end instead of all selected
/if (IsEnter(\*event)) {/{n;s/StartEditing(TEditStart::esSelectAll);/StartEditing(TEditStart::esCaretAtEnd);/}
