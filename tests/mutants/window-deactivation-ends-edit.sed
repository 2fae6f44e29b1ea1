# file: window/string_grid_input.cpp
# what: switching to another program ends the edit
s/if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EndEditing();/if (reason != Qt::PopupFocusReason) EndEditing();/
