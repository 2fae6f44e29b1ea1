// The cell editor of an input grid: a borderless single-line edit field laid
// exactly over the current cell, in the grid's font and colours, with its text
// at the same 2-pixel inset as drawn text. It accepts every character and any
// length; the grid copies each change of its text into the cell at once.
#pragma once

#include <QLineEdit>

namespace gauss {

class TCellEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCellEditor(QWidget* grid);

  // Places the editor over rect (a cell without its lines) and shows it.
  void ShowOver(const QRect& rect);
};

}  // namespace gauss
