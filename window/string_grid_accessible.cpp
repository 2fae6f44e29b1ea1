#include "window/string_grid_accessible.h"

#include <algorithm>
#include <map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "window/string_grid.h"

namespace gauss {

namespace {

int CellIndex(const TStringGrid& grid, int col, int row) {
  return row * grid.ColCount() + col;
}

// A cell: a table cell with its column and row, whose text a screen reader
// reads through the text interface as well as through its name and value.
class TGridCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleTextInterface {
 public:
  TGridCellAccessible(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return grid_ && grid_->Selection().contains(col_, row_); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // QAccessibleTextInterface: the cell's text, read only from here.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString whole = Text();
    const int start = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
    const int end = endOffset < 0 ? static_cast<int>(whole.size())
                                  : std::clamp(endOffset, start, static_cast<int>(whole.size()));
    return whole.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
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
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString Text() const { return grid_ ? grid_->Cell(col_, row_) : QString(); }

  QString text(QAccessible::Text t) const override {
    if (!grid_) return {};
    switch (t) {
      case QAccessible::Name:
      case QAccessible::Value:
        return grid_->Cell(col_, row_);
      case QAccessible::Description:
        return CellAccessibleName(*grid_, col_, row_);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (grid_ && t == QAccessible::Value && grid_->Options().testFlag(TStringGrid::goEditing))
      grid_->SetCell(col_, row_, text);
  }
  QRect rect() const override {
    if (!grid_) return {};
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

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return child(CellIndex(*Grid(), column, row));
  }
  int selectedCellCount() const override {
    const QRect block = Grid()->Selection();
    return block.width() * block.height();
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    const QRect block = Grid()->Selection();
    for (int row = block.top(); row <= block.bottom(); ++row)
      for (int col = block.left(); col <= block.right(); ++col)
        cells << cellAt(row, col);
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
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

  ~TStringGridAccessible() override {
    for (const auto& [index, id] : cells_)
      QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Grid()->ColCount() * Grid()->RowCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto found = cells_.find(index);
    if (found != cells_.end()) return QAccessible::accessibleInterface(found->second);
    auto* cell =
        new TGridCellAccessible(Grid(), index % Grid()->ColCount(), index / Grid()->ColCount());
    cells_[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : cells_) {
      if (QAccessible::accessibleInterface(id) == child) return index;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const auto cell = Grid()->CellAt(Grid()->mapFromGlobal(QPoint(x, y)));
    return cell ? child(CellIndex(*Grid(), cell->Col, cell->Row)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!Grid()->hasFocus()) return nullptr;
    return child(CellIndex(*Grid(), Grid()->Current().Col, Grid()->Current().Row));
  }

 private:
  TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }
  mutable std::map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* StringGridFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TStringGrid::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType())
    return new TStringGridAccessible(static_cast<TStringGrid*>(object));
  return nullptr;
}

}  // namespace

QString CellAccessibleName(const TStringGrid& grid, int col, int row) {
  return QStringLiteral("%1, řádek %2, sloupec %3")
      .arg(grid.accessibleName())
      .arg(row + 1)
      .arg(col + 1);
}

void InstallStringGridAccessibility(TStringGrid& grid) {
  static const bool installed = [] {
    QAccessible::installFactory(StringGridFactory);
    return true;
  }();
  (void)installed;
  QObject::connect(&grid, &TStringGrid::CellChanged, &grid, [&grid](int col, int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&grid, QAccessible::NameChanged);
    event.setChild(CellIndex(grid, col, row));
    QAccessible::updateAccessibility(&event);
  });
  QObject::connect(&grid, &TStringGrid::CurrentChanged, &grid, [&grid](TGridCoord current) {
    if (!QAccessible::isActive() || !grid.hasFocus()) return;
    QAccessibleEvent event(&grid, QAccessible::Focus);
    event.setChild(CellIndex(grid, current.Col, current.Row));
    QAccessible::updateAccessibility(&event);
  });
}

}  // namespace gauss
