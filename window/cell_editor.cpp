#include "window/cell_editor.h"

#include <limits>

namespace gauss {

TCellEditor::TCellEditor(QWidget* grid) : QLineEdit(grid) {
  setObjectName(QStringLiteral("CellEditor"));
  setFrame(false);
  // No length limit: a cell takes text of any length.
  setMaxLength(std::numeric_limits<int>::max());
  // The line edit keeps a 2-pixel margin of its own left of the text and 1
  // above it; one more pixel above puts the text where the grid draws it.
  setTextMargins(0, 1, 0, 0);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  hide();
}

void TCellEditor::ShowOver(const QRect& rect) {
  setFont(parentWidget()->font());
  setPalette(parentWidget()->palette());
  setGeometry(rect);
  show();
  raise();
}

}  // namespace gauss
