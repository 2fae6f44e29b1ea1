// The cell editor of an input grid: a borderless single-line edit field laid
// exactly over the current cell, in the grid's font and colours, with its text
// at the same 2-pixel inset as drawn text. It accepts every character and any
// length; the grid copies each change of its text into the cell at once.
#pragma once

#include <QLineEdit>

namespace gauss {

// Ctrl+V in a single-line field: the clipboard's text replaces the
// selection, as far as the field's length limit leaves room for it. Only that
// much of a long text is handed to the field, which would otherwise copy the
// whole clipboard text once for every character it keeps.
void PasteWithinLimit(QLineEdit& field);

// Makes Ctrl+V in field paste as PasteWithinLimit does.
void InstallPasteWithinLimit(QLineEdit& field);

class TCellEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCellEditor(QWidget* grid);

  // Fills the hidden editor with a cell's text. The editor takes the
  // toolkit's limit of a single-line field, or the length of a longer text,
  // so that no character of the cell is lost.
  void Open(const QString& text);
  // Places the editor over rect (a cell without its lines) and shows it.
  void ShowOver(const QRect& rect);
  // The caret's rectangle in the editor's coordinates.
  QRect CaretRect() const { return cursorRect(); }

 private:
  int platformMaxLength_ = 0;
};

}  // namespace gauss
