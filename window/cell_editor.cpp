#include "window/cell_editor.h"

#include <algorithm>
#include <limits>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace gauss {

namespace {

class TPasteWithinLimit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
      PasteWithinLimit(*static_cast<QLineEdit*>(watched));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void PasteWithinLimit(QLineEdit& field) {
  if (field.isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (clip.isEmpty() && !field.hasSelectedText()) return;
  const qsizetype room =
      qsizetype(field.maxLength()) - field.text().size() + field.selectedText().size();
  field.insert(clip.left(std::max<qsizetype>(room, 0)));
}

void InstallPasteWithinLimit(QLineEdit& field) {
  field.installEventFilter(new TPasteWithinLimit(&field));
}

TCellEditor::TCellEditor(QWidget* grid) : QLineEdit(grid) {
  setObjectName(QStringLiteral("CellEditor"));
  setFrame(false);
  // The toolkit's own limit of a single-line edit field (32767 characters),
  // which keeps every key and paste quick: the field lays out its whole text
  // on each change.
  platformMaxLength_ = maxLength();
  // The line edit keeps a 2-pixel margin of its own left of the text and 1
  // above it; one more pixel above puts the text where the grid draws it.
  setTextMargins(0, 1, 0, 0);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  hide();
}

void TCellEditor::Open(const QString& text) {
  // A longer text that reached the cell another way is never cut.
  const qsizetype length = std::min<qsizetype>(text.size(), std::numeric_limits<int>::max());
  setMaxLength(std::max(platformMaxLength_, static_cast<int>(length)));
  setText(text);
}

void TCellEditor::ShowOver(const QRect& rect) {
  setFont(parentWidget()->font());
  setPalette(parentWidget()->palette());
  setGeometry(rect);
  show();
  raise();
}

}  // namespace gauss
