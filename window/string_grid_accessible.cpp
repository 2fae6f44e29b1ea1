/*
 * Presents a string grid and its cell editor to Qt's accessibility layer as a table of cells. A
 * factory makes the table object for a grid and the text object for an editor; the table then
 * makes its cells and headers when they are first asked for, registers them with Qt and keeps
 * their ids until it is destroyed. Cells and headers hold a guarded pointer to the grid and read
 * it afresh on each call, so no text or state is copied here. Changes travel the other way:
 * signals and an event filter on the grid become accessibility events, which name a cell by its
 * index in the table.
 */
#include "window/string_grid_accessible.h"

#include <algorithm>
#include <map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>

#include "window/cell_editor.h"
#include "window/string_grid.h"

namespace gauss {

namespace {

// Cells are numbered row by row from 0: with 4 columns, column 1 of row 2 is 2 * 4 + 1 = 9.
// TStringGridAccessible::child() undoes this with % and /, and the events carry the same number,
// so the two formulas must change together. Nothing is range-checked here.
int CellIndex(const TStringGrid& grid, int col, int row) {
  return row * grid.ColCount() + col;
}

// The editor's interface while it is open on cell (col, row), else null.
QAccessibleInterface* EditorOn(const TStringGrid& grid, int col, int row) {
  // One editor serves the whole grid, so its being open is not enough: the current cell must be
  // this one too. Otherwise several cells would claim the same child.
  if (!grid.IsEditing() || !(grid.Current() == TGridCoord{col, row})) return nullptr;
  return QAccessible::queryAccessibleInterface(grid.Editor());
}

class TStringGridAccessible;

// The header of a row or of a column: "řádek N" or "sloupec N". It is no
// child of the table (whose children are its cells alone); a screen reader
// reaches it through the table's and the cells' headers.
class TGridHeaderAccessible : public QAccessibleInterface {
 public:
  // The index counts from 0 and is not checked here; TStringGridAccessible::Header() checks it and
  // registers the object.
  TGridHeaderAccessible(TStringGrid* grid, Qt::Orientation orientation, int index)
      : grid_(grid), orientation_(orientation), index_(index) {}

  bool isValid() const override { return !grid_.isNull(); }
  // No QObject stands behind a header, so Qt knows it just by the id it gets when registered.
  QObject* object() const override { return nullptr; }
  // A child widget often has no native window of its own, so the handle is taken from the
  // top-level widget.
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  // The link goes one way: the parent is the table, but the table's indexOfChild() answers -1 for
  // a header.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(grid_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    // Vertical stands for the header of a row, horizontal for that of a column. Index 0 is spoken
    // as 1, so a vertical header with index 2 reads "řádek 3".
    return (orientation_ == Qt::Vertical ? QStringLiteral("řádek %1")
                                         : QStringLiteral("sloupec %1"))
        .arg(index_ + 1);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override {
    return orientation_ == Qt::Vertical ? QAccessible::RowHeader : QAccessible::ColumnHeader;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invalid = grid_.isNull();
    return s;
  }

 private:
  // Turns null by itself when the grid is destroyed, which is what isValid() and the checks before
  // each use rely on.
  QPointer<TStringGrid> grid_;
  const Qt::Orientation orientation_;
  const int index_;
};

// A cell: a table cell with its column and row, whose text a screen reader
// reads through the text interface as well as through its name and value.
class TGridCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleTextInterface {
 public:
  // Column and row are fixed for the object's life. Text, state and place are asked of the grid at
  // each call, so a changed cell needs no new object.
  TGridCellAccessible(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

  // The caller casts the void pointer back to the interface it asked for. With several base
  // classes these lie at different addresses within the object, so each branch must cast to
  // exactly that base; a bare "this" would give a wrong pointer.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return grid_ && grid_->Selection().contains(col_, row_); }
  // Defined after TStringGridAccessible, whose Header() it calls and which is incomplete here.
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // QAccessibleTextInterface: the cell's text, read only from here.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  // Caret and selection belong to the open editor, which has an object of its own. The cell
  // therefore reports no selection and a caret at 0, and ignores requests to change them.
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // Offsets outside the text are pulled to its ends, and a negative end means the end of the text.
  // For "12.5", (1, 3) gives "2." and (2, -1) gives ".5".
  QString text(int startOffset, int endOffset) const override {
    const QString whole = Text();
    const int start = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
    // The start is the lower bound of the end, so a reversed range gives an empty string. Without
    // it the length could become -1, which mid() takes as "all the rest".
    const int end = endOffset < 0 ? static_cast<int>(whole.size())
                                  : std::clamp(endOffset, start, static_cast<int>(whole.size()));
    return whole.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // The range is left empty at the offset asked about, together with an empty string: there are no
  // attributes to tell.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

  bool isValid() const override { return !grid_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(grid_.data());
  }
  // The open editor is the cell's one child.
  QAccessibleInterface* child(int index) const override {
    // Asked of the grid each time, so the child appears and vanishes with the edit and nothing
    // here needs resetting. The editor's own parent() leads back to this cell, and the two must
    // agree.
    return index == 0 && grid_ ? EditorOn(*grid_, col_, row_) : nullptr;
  }
  int childCount() const override { return grid_ && EditorOn(*grid_, col_, row_) ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && grid_ && child == EditorOn(*grid_, col_, row_) ? 0 : -1;
  }
  // The point is in screen coordinates, as is the editor's rectangle.
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* editor = child(0);
    return editor != nullptr && editor->rect().contains(x, y) ? editor : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* editor = child(0);
    return editor != nullptr && editor->state().focused ? editor : nullptr;
  }

  QString Text() const { return grid_ ? grid_->Cell(col_, row_) : QString(); }

  QString text(QAccessible::Text t) const override {
    if (!grid_) return {};
    switch (t) {
      // Only the text: the row and column are the headers', which a screen
      // reader speaks where they change.
      case QAccessible::Name:
      // Both roles give the same text, so a client that reads either of them gets the cell's
      // content.
      case QAccessible::Value:
        return grid_->Cell(col_, row_);
      default:
        return {};
    }
  }
  // Writes the value alone, and just in a grid with goEditing; other requests are dropped
  // silently, in line with the readOnly state reported below.
  void setText(QAccessible::Text t, const QString& text) override {
    if (grid_ && t == QAccessible::Value && grid_->Options().testFlag(TStringGrid::goEditing))
      grid_->SetCell(col_, row_, text);
  }
  QRect rect() const override {
    if (!grid_) return {};
    // Cut to the visible contents, so a half-hidden cell reports the part that shows and one
    // outside them an empty size. The cut is made in the grid's coordinates, before the corner is
    // mapped to the screen.
    const QRect cell = grid_->CellRect(col_, row_).intersected(grid_->contentsRect());
    return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!grid_) {
      s.invalid = true;
      return s;
    }
    const bool current = grid_->Current() == TGridCoord{col_, row_};
    s.focusable = true;
    s.selectable = true;
    // During an edit the focus is in the editor, so the current cell is then active but not
    // focused.
    s.focused = current && grid_->hasFocus();
    s.active = current;
    s.selected = grid_->Selection().contains(col_, row_);
    s.editable = grid_->Options().testFlag(TStringGrid::goEditing);
    s.readOnly = !s.editable;
    return s;
  }

 private:
  QPointer<TStringGrid> grid_;
  const int col_;
  const int row_;
};

// The grid: a table of ColCount columns and RowCount rows without headers;
// the marked block is its selection and the current cell, while the grid has
// the focus, its focused child.
class TStringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TStringGridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

  // The widget base answers for the interfaces other than the table, so it must be asked last and
  // not be skipped.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // The column has to be checked by itself, not just the resulting index: with 4 columns, column
    // 4 of row 0 would give index 4, which is column 0 of row 1. Note that Qt passes the row first
    // while CellIndex takes the column first.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return child(CellIndex(*Grid(), column, row));
  }
  // The selection is a rectangle counted in cells: x is the column, y the row, and right and
  // bottom are included. Columns 1 to 2 and rows 0 to 2 make 2 * 3 = 6 cells.
  int selectedCellCount() const override {
    const QRect block = Grid()->Selection();
    return block.width() * block.height();
  }
  // Goes row by row through the block. Each cell not asked for before is made and registered on
  // the way, so a large block costs as many objects.
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    const QRect block = Grid()->Selection();
    for (int row = block.top(); row <= block.bottom(); ++row)
      for (int col = block.left(); col <= block.right(); ++col)
        cells << cellAt(row, col);
    return cells;
  }
  // Takes the name from the header itself, so both are spoken alike; a column out of range gives
  // an empty string.
  QString columnDescription(int column) const override {
    QAccessibleInterface* header = Header(Qt::Horizontal, column);
    return header ? header->text(QAccessible::Name) : QString();
  }
  QString rowDescription(int row) const override {
    QAccessibleInterface* header = Header(Qt::Vertical, row);
    return header ? header->text(QAccessible::Name) : QString();
  }
  // The header of row or column index, made once and kept with the table.
  QAccessibleInterface* Header(Qt::Orientation orientation, int index) const {
    const int count = orientation == Qt::Vertical ? rowCount() : columnCount();
    if (index < 0 || index >= count) return nullptr;
    auto& headers = orientation == Qt::Vertical ? rowHeaders_ : columnHeaders_;
    const auto found = headers.find(index);
    // The map holds ids, not pointers: Qt owns the registered object and is asked for it by id.
    // Callers must not delete what they get.
    if (found != headers.end()) return QAccessible::accessibleInterface(found->second);
    auto* header = new TGridHeaderAccessible(Grid(), orientation, index);
    // Registering hands the object over to Qt. It has no QObject whose end would remove it, so the
    // id must be kept for the destructor.
    headers[index] = QAccessible::registerAccessibleInterface(header);
    return header;
  }
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return Grid()->ColCount(); }
  int rowCount() const override { return Grid()->RowCount(); }
  // A column or row counts as selected when the marked block spans all of it.
  QList<int> selectedColumns() const override {
    QList<int> columns;
    for (int col = 0; col < columnCount(); ++col)
      if (isColumnSelected(col)) columns << col;
    return columns;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
      if (isRowSelected(row)) rows << row;
    return rows;
  }
  // The block must reach from the first row to the last and include the column. In a grid of 4
  // columns and 3 rows, a block over columns 1 to 2 and rows 0 to 2 selects columns 1 and 2 but no
  // row, since it does not start at column 0.
  bool isColumnSelected(int column) const override {
    const QRect block = Grid()->Selection();
    return block.top() == 0 && block.bottom() == rowCount() - 1 && column >= block.left() &&
           column <= block.right();
  }
  bool isRowSelected(int row) const override {
    const QRect block = Grid()->Selection();
    return block.left() == 0 && block.right() == columnCount() - 1 && row >= block.top() &&
           row <= block.bottom();
  }
  // The marked block is the user's alone.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // Cells and headers have no QObject that would make Qt drop them, so they are removed here by
  // id. A new map of ids has to be added to this list, or its objects would stay registered after
  // the table is gone.
  ~TStringGridAccessible() override {
    for (const auto* ids : {&cells_, &rowHeaders_, &columnHeaders_})
      for (const auto& [index, id] : *ids)
        QAccessible::deleteAccessibleInterface(id);
  }

  // Counts cells alone; headers are reached through Header() and have no child index.
  int childCount() const override { return Grid()->ColCount() * Grid()->RowCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto found = cells_.find(index);
    if (found != cells_.end()) return QAccessible::accessibleInterface(found->second);
    // The inverse of CellIndex: with 4 columns, index 9 is column 9 % 4 = 1 of row 9 / 4 = 2. The
    // range check above also rules out a division by zero, since a grid without columns has no
    // valid index.
    auto* cell =
        new TGridCellAccessible(Grid(), index % Grid()->ColCount(), index / Grid()->ColCount());
    cells_[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Looks through the cells made so far, which is enough, as a caller can hold no other. An
    // editor or a header is not found and gives -1.
    for (const auto& [index, id] : cells_) {
      if (QAccessible::accessibleInterface(id) == child) return index;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // CellAt works in the grid's own coordinates and gives no cell for a point beside the cells,
    // hence the mapping before and the test after.
    const auto cell = Grid()->CellAt(Grid()->mapFromGlobal(QPoint(x, y)));
    return cell ? child(CellIndex(*Grid(), cell->Col, cell->Row)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // While the editor has the focus the grid has not, and this answers null; the focus is then
    // found through the editor's own object.
    if (!Grid()->hasFocus()) return nullptr;
    return child(CellIndex(*Grid(), Grid()->Current().Col, Grid()->Current().Row));
  }

 private:
  // The cast holds because StringGridFactory makes this object for a TStringGrid alone.
  TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }
  // Mutable because Qt's queries are const, yet the first one for a cell or header creates it.
  // Cells are keyed by their index in the table, headers by row or column number from 0.
  mutable std::map<int, QAccessible::Id> cells_;
  mutable std::map<int, QAccessible::Id> rowHeaders_;
  mutable std::map<int, QAccessible::Id> columnHeaders_;
};

QList<QAccessibleInterface*> TGridCellAccessible::columnHeaderCells() const {
  // When the grid is gone parent() is null, the cast then gives null too, and the cell reports no
  // headers.
  const auto* table = dynamic_cast<const TStringGridAccessible*>(parent());
  if (table == nullptr) return {};
  return {table->Header(Qt::Horizontal, col_)};
}

QList<QAccessibleInterface*> TGridCellAccessible::rowHeaderCells() const {
  const auto* table = dynamic_cast<const TStringGridAccessible*>(parent());
  if (table == nullptr) return {};
  return {table->Header(Qt::Vertical, row_)};
}

// The cell editor: an editable text whose parent is the cell it is open on.
// Its text, caret and selection are the line edit's own.
class TCellEditorAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit TCellEditorAccessible(TCellEditor* editor)
      : QAccessibleWidget(editor, QAccessible::EditableText) {}

  // As in the cell, each branch must cast to the base asked for, since the pointer comes back as
  // that type.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The cell while the editor is open on it; else the grid.
  QAccessibleInterface* parent() const override {
    // Worked out at each call from the grid's current cell, so the answer follows the edit. When
    // the editor is closed, the table stands in as parent.
    const auto* grid = qobject_cast<const TStringGrid*>(Editor()->parentWidget());
    QAccessibleInterface* table = QAccessibleWidget::parent();
    if (grid == nullptr || !grid->IsEditing() || table == nullptr) return table;
    QAccessibleInterface* cell =
        table->child(CellIndex(*grid, grid->Current().Col, grid->Current().Row));
    return cell != nullptr ? cell : table;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Editor()->text();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value) {
      // Setting the text emits textChanged, through which the grid stores it in the current cell
      // while the edit is open.
      Editor()->setText(text);
      return;
    }
    QAccessibleWidget::setText(t, text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0. The check comes first because
    // selectionStart() is -1 when nothing is selected; the offsets then stay 0 and 0.
    if (selectionIndex != 0 || !Editor()->hasSelectedText()) return;
    *startOffset = Editor()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(Editor()->selectedText().size());
  }
  int selectionCount() const override { return Editor()->hasSelectedText() ? 1 : 0; }
  // With room for just one selection, adding one replaces the old.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Editor()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    const int start = Clamped(startOffset);
    // QLineEdit wants a start and a length. A reversed range gives a negative length, which it
    // selects backwards: (5, 2) becomes start 5, length -3, with the caret left at 2.
    Editor()->setSelection(start, Clamped(endOffset) - start);
  }
  int cursorPosition() const override { return Editor()->cursorPosition(); }
  void setCursorPosition(int position) override { Editor()->setCursorPosition(Clamped(position)); }
  QString text(int startOffset, int endOffset) const override {
    const int start = Clamped(startOffset);
    // A negative end means the whole rest of the text; a reversed range yields an empty string.
    const int end = endOffset < 0 ? characterCount() : std::max(start, Clamped(endOffset));
    return Editor()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Editor()->text().size()); }
  // The character's box on the screen, measured from the caret's place.
  QRect characterRect(int offset) const override {
    // The place behind the last character is a valid caret position but holds no character, so it
    // has no box.
    if (offset < 0 || offset >= characterCount()) return {};
    const QString whole = Editor()->text();
    const QFontMetrics metrics(Editor()->font());
    const int caret = Editor()->cursorPosition();
    const QRect caretRect = Editor()->CaretRect();
    // Adds up the widths between the caret and the character. With the caret at 2, character 5
    // lies the width of characters 2 to 4 to the right; with the caret at 5, character 2 lies that
    // same width to the left, hence the minus.
    const int shift = offset >= caret
                          ? metrics.horizontalAdvance(whole.mid(caret, offset - caret))
                          : -metrics.horizontalAdvance(whole.mid(offset, caret - offset));
    // The middle of the caret's rectangle is taken as the text position, because the rectangle may
    // be wider than the line drawn.
    const QRect box(caretRect.center().x() + shift, caretRect.top(),
                    metrics.horizontalAdvance(whole.mid(offset, 1)), caretRect.height());
    return QRect(Editor()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inside = Editor()->mapFromGlobal(point);
    if (!Editor()->rect().contains(inside)) return -1;
    // Gives a caret position, so a point behind the text can yield its length, one more than the
    // last character's offset.
    return Editor()->cursorPositionAt(inside);
  }
  // A line edit scrolls to keep its caret in view, so moving the caret to the end of the substring
  // brings that end into sight; the start is not used.
  void scrollToSubstring(int, int endIndex) override { setCursorPosition(endIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

  // QAccessibleEditableTextInterface: each change goes through the editor's
  // text, so the grid writes it into the cell as it writes a typed one.
  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, QString());
  }
  // An insertion is the replacement of an empty range, just as a deletion is a replacement by
  // nothing, so the clamping and caret rules are kept in one place.
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    // Both offsets are clamped against the old text, so this must precede setText. On "12.5",
    // replacing (1, 3) by "0" gives "105" with the caret at 1 + 1 = 2. A reversed range removes
    // nothing and inserts at its start.
    const int start = Clamped(startOffset);
    const int end = std::max(start, Clamped(endOffset));
    QString whole = Editor()->text();
    whole.replace(start, end - start, text);
    Editor()->setText(whole);
    // setText leaves the caret at the end of the text, so it is put behind the inserted part
    // afterwards.
    Editor()->setCursorPosition(start + static_cast<int>(text.size()));
  }

 private:
  TCellEditor* Editor() const { return static_cast<TCellEditor*>(widget()); }
  // The upper bound is the length itself, not the last character, because the caret may stand
  // behind the text.
  int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// Qt calls this with a class name when it needs an interface for an object it has none for, and
// keeps the result. Null means the object is not ours and leaves it to the other factories.
QAccessibleInterface* StringGridFactory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  // The name comes from the meta-object, so it carries the namespace just as Qt passes it. This
  // match is what makes the static_cast valid.
  if (className == QLatin1String(TStringGrid::staticMetaObject.className()))
    return new TStringGridAccessible(static_cast<TStringGrid*>(object));
  if (className == QLatin1String(TCellEditor::staticMetaObject.className()))
    return new TCellEditorAccessible(static_cast<TCellEditor*>(object));
  return nullptr;
}

// Tells a listening assistive technology that the grid's current cell has
// the focus.
void SendFocusOnCurrentCell(TStringGrid& grid) {
  // Without the focus test, a current cell changed from elsewhere would draw a screen reader away
  // from the control the user is in.
  if (!QAccessible::isActive() || !grid.hasFocus()) return;
  QAccessibleEvent event(&grid, QAccessible::Focus);
  // The event is sent for the grid, and the child index points it at the cell; Qt finds that cell
  // through the table's child().
  event.setChild(CellIndex(grid, grid.Current().Col, grid.Current().Row));
  QAccessible::updateAccessibility(&event);
}

// When the grid takes the focus, Qt announces the grid itself, after the
// focus-in event; the current cell is announced once that is done, so that a
// screen reader lands on the cell (and, after an edit, reads its new text).
class TFocusOnCurrentCell : public QObject {
 public:
  // A child of the grid and destroyed with it, so the reference cannot outlive the grid.
  explicit TFocusOnCurrentCell(TStringGrid& grid) : QObject(&grid), grid_(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Queued to run after Qt's own announcement. The call reads the current cell when it runs, so
    // if a key ends the edit and moves on at once, the new cell is named. Listening and focus are
    // checked again then, as both may have changed meanwhile.
    if (watched == &grid_ && event->type() == QEvent::FocusIn && QAccessible::isActive())
      QMetaObject::invokeMethod(
          this, [this] { SendFocusOnCurrentCell(grid_); }, Qt::QueuedConnection);
    // The event is just observed; it goes on to the grid as usual.
    return QObject::eventFilter(watched, event);
  }

 private:
  TStringGrid& grid_;
};

}  // namespace

// The column comes first in the arguments but second in the text: for a grid named "A", column 0
// and row 2 give "A, řádek 3, sloupec 1".
QString CellAccessibleName(const TStringGrid& grid, int col, int row) {
  return QStringLiteral("%1, řádek %2, sloupec %3")
      .arg(grid.accessibleName())
      .arg(row + 1)
      .arg(col + 1);
}

// The query makes an object if there was none, so one may be made here just to be dropped.
// Deleting by id also clears Qt's link from the editor to it, so the next query goes to the
// factory again. Pointers to the old object are invalid from here on.
void RenewCellEditorAccessible(TCellEditor& editor) {
  // Nothing has read the editor while nothing listens.
  if (!QAccessible::isActive()) return;
  // The next query makes the new object, under a new id (its path on the
  // bus).
  if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&editor))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

// Meant to be called once for each grid: a second call would add the connections and the filter
// again, and the events would be sent twice.
void InstallStringGridAccessibility(TStringGrid& grid) {
  // A local static is initialised on the first call alone, so one factory serves however many
  // grids follow.
  static const bool installed = [] {
    QAccessible::installFactory(StringGridFactory);
    return true;
  }();
  (void)installed;
  // A cell's name is its text, so a new text is announced as a new name. Unlike the focus event
  // this does not depend on the grid having the focus, so it also goes out for text typed in the
  // editor.
  QObject::connect(&grid, &TStringGrid::CellChanged, &grid, [&grid](int col, int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&grid, QAccessible::NameChanged);
    event.setChild(CellIndex(grid, col, row));
    QAccessible::updateAccessibility(&event);
  });
  QObject::connect(&grid, &TStringGrid::CurrentChanged, &grid,
                   [&grid](TGridCoord) { SendFocusOnCurrentCell(grid); });
  // The grid owns the filter through its parent, so nothing has to remove it.
  grid.installEventFilter(new TFocusOnCurrentCell(grid));
}

}  // namespace gauss
