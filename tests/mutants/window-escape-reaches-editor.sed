# file: window/string_grid_input.cpp
# what: Escape is handed to the editor
/if (key == Qt::Key_Escape) return true;/d
