#include "window/string_grid_accessible.h"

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

class TGridCellAccessible : public QAccessibleInterface {
 public:
  TGridCellAccessible(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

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

  QString text(QAccessible::Text t) const override {
    if (!grid_) return {};
    switch (t) {
      case QAccessible::Name:
      case QAccessible::Value:
        return grid_->Cell(col_, row_);
      case QAccessible::Description:
        return QStringLiteral("%1, řádek %2, sloupec %3")
            .arg(grid_->accessibleName())
            .arg(row_ + 1)
            .arg(col_ + 1);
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

class TStringGridAccessible : public QAccessibleWidget {
 public:
  explicit TStringGridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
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

void InstallStringGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(StringGridFactory);
    return true;
  }();
  (void)installed;
}

void NotifyCellTextChanged(TStringGrid* grid, int col, int row) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(grid, QAccessible::NameChanged);
  event.setChild(CellIndex(*grid, col, row));
  QAccessible::updateAccessibility(&event);
}

void NotifyCurrentCellChanged(TStringGrid* grid) {
  if (!QAccessible::isActive() || !grid->hasFocus()) return;
  QAccessibleEvent event(grid, QAccessible::Focus);
  event.setChild(CellIndex(*grid, grid->Current().Col, grid->Current().Row));
  QAccessible::updateAccessibility(&event);
}

}  // namespace gauss
