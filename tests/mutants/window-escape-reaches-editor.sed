# file: window/string_grid_input.cpp
# what: Escape is handed to the editor
# equivalent: the editor (a QLineEdit) ignores Escape and hands it to the grid, which does nothing with any key while an edit is open: the edit stays open with its text either way
/if (key == Qt::Key_Escape) return true;/d
