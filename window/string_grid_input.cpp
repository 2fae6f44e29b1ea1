// How the keyboard and the mouse work in a string grid.
//
// Browsing, the moving keys change the current cell (Shift stretches the
// marked block from its anchor). In a grid with goEditing, Enter, F2, a
// printable character, Backspace or a click on the current cell open the cell
// editor; while it is open the caret keys belong to it and only the row keys
// (Up, Down and the page keys) move, ending the edit. Nothing ever restores
// an old text: the editor writes every change into the cell as it happens.
#include <memory>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "window/cell_editor.h"
#include "window/string_grid.h"
#include "window/string_grid_accessible.h"

namespace gauss {

namespace {

Qt::KeyboardModifiers ModifiersBesidesShift(const QKeyEvent& event) {
  return event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
}

bool IsEnter(const QKeyEvent& event) {
  return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
         ModifiersBesidesShift(event) == Qt::NoModifier;
}

// A key that types a character: its text is printable and neither Control nor
// Alt alone is held (both together are AltGr on many layouts).
bool TypesACharacter(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!c.isPrint()) return false;
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool control = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  return control == alt && !mods.testFlag(Qt::MetaModifier);
}

bool IsRowKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown;
}

}  // namespace

bool TStringGrid::IsEditing() const {
  return editor_ != nullptr && !editor_->isHidden();
}

std::optional<TGridCoord> TStringGrid::MoveTarget(const QKeyEvent& event,
                                                  bool caretKeysMove) const {
  const Qt::KeyboardModifiers mods = ModifiersBesidesShift(event);
  const bool plain = mods == Qt::NoModifier;
  const bool control = mods == Qt::ControlModifier;
  const int lastCol = colCount_ - 1;
  const int lastRow = rowCount_ - 1;
  const TGridCoord at = current_;
  switch (event.key()) {
    case Qt::Key_Up:
      if (plain) return TGridCoord{at.Col, std::max(at.Row - 1, 0)};
      break;
    case Qt::Key_Down:
      if (plain) return TGridCoord{at.Col, std::min(at.Row + 1, lastRow)};
      break;
    case Qt::Key_PageUp:
      if (plain || control) return TGridCoord{at.Col, 0};
      break;
    case Qt::Key_PageDown:
      if (plain || control) return TGridCoord{at.Col, lastRow};
      break;
    case Qt::Key_Left:
      if (!caretKeysMove) break;
      if (plain) return TGridCoord{std::max(at.Col - 1, 0), at.Row};
      if (control) return TGridCoord{0, at.Row};
      break;
    case Qt::Key_Right:
      if (!caretKeysMove) break;
      if (plain) return TGridCoord{std::min(at.Col + 1, lastCol), at.Row};
      if (control) return TGridCoord{lastCol, at.Row};
      break;
    case Qt::Key_Home:
      if (!caretKeysMove) break;
      if (plain) return TGridCoord{0, at.Row};
      if (control) return TGridCoord{0, 0};
      break;
    case Qt::Key_End:
      if (!caretKeysMove) break;
      if (plain) return TGridCoord{lastCol, at.Row};
      if (control) return TGridCoord{lastCol, lastRow};
      break;
    default:
      break;
  }
  return std::nullopt;
}

void TStringGrid::StartEditing(TEditStart start) {
  if (!options_.testFlag(goEditing) || IsEditing()) return;
  if (editor_ == nullptr) {
    editor_ = new TCellEditor(this);
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (IsEditing()) SetCell(current_.Col, current_.Row, text);
    });
  }
  RenewCellEditorAccessible(*editor_);
  // Filled while still hidden, so that nothing is written back yet.
  editor_->Open(Cell(current_.Col, current_.Row));
  editor_->setAccessibleName(CellAccessibleName(*this, current_.Col, current_.Row));
  editor_->ShowOver(CellRect(current_.Col, current_.Row).intersected(contentsRect()));
  if (start == TEditStart::esSelectAll) {
    editor_->selectAll();
  } else {
    editor_->deselect();
    editor_->end(false);
  }
  editor_->setFocus(Qt::OtherFocusReason);
  update();
}

void TStringGrid::EndEditing() {
  if (!IsEditing()) return;
  // Hiding a focused widget would pass the focus on along the tab chain; the
  // grid takes it first.
  if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  update();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  // A key the open editor left alone does nothing in the grid either.
  if (IsEditing()) {
    event->accept();
    return;
  }
  if (const std::optional<TGridCoord> target = MoveTarget(*event, true)) {
    if (!(*target == current_)) MoveTo(*target, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
    return;
  }
  if (!options_.testFlag(goEditing)) {
    // Output grids: typing, Enter and F2 change nothing.
    event->accept();
    return;
  }
  if (IsEnter(*event)) {
    StartEditing(TEditStart::esSelectAll);
  } else if (event->key() == Qt::Key_F2 && ModifiersBesidesShift(*event) == Qt::NoModifier) {
    StartEditing(TEditStart::esCaretAtEnd);
  } else if (TypesACharacter(*event) || (event->key() == Qt::Key_Backspace &&
                                         ModifiersBesidesShift(*event) == Qt::NoModifier)) {
    // The key then works on the whole text, selected: a character replaces
    // it, Backspace empties the cell.
    StartEditing(TEditStart::esSelectAll);
    const std::unique_ptr<QEvent> again(event->clone());
    QCoreApplication::sendEvent(editor_, again.get());
  }
  event->accept();
}

bool TStringGrid::HandleEditorKey(QKeyEvent* event) {
  const int key = event->key();
  if (IsEnter(*event)) {
    EndEditing();
    return true;
  }
  if (key == Qt::Key_F2) {
    editor_->deselect();
    editor_->end(false);
    return true;
  }
  // Escape keeps the text as typed and the editor open.
  if (key == Qt::Key_Escape) return true;
  if (event->matches(QKeySequence::Paste)) {
    PasteWithinLimit(*editor_);
    return true;
  }
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
      event->modifiers().testFlag(Qt::ControlModifier))
    return true;
  if (const std::optional<TGridCoord> target = MoveTarget(*event, false)) {
    if (!(*target == current_)) {
      EndEditing();
      MoveTo(*target, event->modifiers().testFlag(Qt::ShiftModifier));
    }
    return true;
  }
  // Row keys with other modifiers do nothing; the editor has no use for them.
  return IsRowKey(key);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress) return HandleEditorKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
      // Switching to another program, or the editor's own context menu, does
      // not end the edit; the focus moving to any other control does.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EndEditing();
    }
  }
  return QFrame::eventFilter(watched, event);
}

bool TStringGrid::focusNextPrevChild(bool next) {
  if (!options_.testFlag(goTabs)) return QFrame::focusNextPrevChild(next);
  // Reading order, wrapping from the last cell to the first and back; the
  // focus never leaves the grid.
  EndEditing();
  const int count = colCount_ * rowCount_;
  const int index = (current_.Row * colCount_ + current_.Col + (next ? 1 : count - 1)) % count;
  MoveTo({index % colCount_, index / colCount_});
  return true;
}

TGridCoord TStringGrid::ClampedCellAt(QPoint point) const {
  // The point moved onto the nearest visible cell, so that a drag beyond an
  // edge marks up to the last cell that way.
  const QRect cells =
      QRect(CellRect(0, 0).topLeft(), CellRect(colCount_ - 1, rowCount_ - 1).bottomRight())
          .intersected(contentsRect());
  const QPoint inside(std::clamp(point.x(), cells.left(), cells.right()),
                      std::clamp(point.y(), cells.top(), cells.bottom()));
  return CellAt(inside).value_or(current_);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QFrame::mousePressEvent(event);
    return;
  }
  // The click has already given the grid the focus, which ended any edit.
  dragging_ = false;
  const std::optional<TGridCoord> cell = CellAt(event->position().toPoint());
  if (!cell) return;
  if (options_.testFlag(goEditing)) {
    // The mouse never marks a block in an input grid.
    if (*cell == current_)
      StartEditing(TEditStart::esSelectAll);
    else
      MoveTo(*cell);
    return;
  }
  MoveTo(*cell, event->modifiers().testFlag(Qt::ShiftModifier));
  dragging_ = true;
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && event->buttons().testFlag(Qt::LeftButton)) {
    const TGridCoord cell = ClampedCellAt(event->position().toPoint());
    if (!(cell == current_)) MoveTo(cell, true);
    return;
  }
  QFrame::mouseMoveEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click of the two has done all there is to do.
  event->accept();
}

}  // namespace gauss
