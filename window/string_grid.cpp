#include "window/string_grid.h"

#include <algorithm>

#include <QAccessible>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>

#include "window/cell_editor.h"
#include "window/string_grid_accessible.h"

namespace gauss {

namespace {

// A cell shows the start of its text on one line, so only that start is laid
// out: the first grapheme clusters whose advance reaches beyond width, found
// by doubling a prefix. A paint then costs the same for a cell of ten
// characters and one of a million. Past kVisibleLimit characters (a text of
// zero-width characters) the rest cannot show either.
constexpr qsizetype kVisiblePrefix = 64;
constexpr qsizetype kVisibleLimit = 4096;

qsizetype GraphemeEnd(const QString& text, qsizetype at) {
  // Enough of the text after at to find where its cluster ends.
  constexpr qsizetype kLookAhead = 32;
  const QString around = text.left(at + kLookAhead);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
  finder.setPosition(at);
  if (finder.isAtBoundary()) return at;
  const qsizetype next = finder.toNextBoundary();
  return next < 0 ? around.size() : next;
}

}  // namespace

QString VisibleCellText(const QString& text, const QFontMetrics& metrics, int width) {
  for (qsizetype length = kVisiblePrefix;; length *= 2) {
    if (length >= text.size()) return text;
    const qsizetype end = GraphemeEnd(text, length);
    if (end >= text.size()) return text;
    QString start = text.left(end);
    if (metrics.horizontalAdvance(start) > width || length >= kVisibleLimit) return start;
  }
}

TStringGrid::TStringGrid(int colCount, int rowCount, int defaultColWidth, TGridOptions options,
                         QWidget* parent)
    : QFrame(parent),
      colCount_(colCount),
      rowCount_(rowCount),
      defaultColWidth_(defaultColWidth),
      options_(options),
      cells_(static_cast<std::size_t>(colCount * rowCount)) {
  InstallStringGridAccessibility();
  // A sunken border two pixels thick on every side.
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(false);
}

bool TStringGrid::IsValid(TGridCoord cell) const {
  return cell.Col >= 0 && cell.Col < colCount_ && cell.Row >= 0 && cell.Row < rowCount_;
}

QString TStringGrid::Cell(int col, int row) const {
  if (!IsValid({col, row})) return {};
  return cells_[static_cast<std::size_t>(row * colCount_ + col)];
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (!IsValid({col, row})) return;
  cells_[static_cast<std::size_t>(row * colCount_ + col)] = text;
  update(CellRect(col, row));
  emit CellChanged(col, row);
  NotifyCellTextChanged(this, col, row);
}

void TStringGrid::MoveTo(TGridCoord cell, bool extend) {
  if (!IsValid(cell)) return;
  const TGridCoord previous = current_;
  current_ = cell;
  if (!extend || !options_.testFlag(goRangeSelect)) anchor_ = cell;
  update();
  if (!(previous == current_)) {
    emit CurrentChanged(current_);
    NotifyCurrentCellChanged(this);
  }
}

QRect TStringGrid::Selection() const {
  return QRect(QPoint(std::min(anchor_.Col, current_.Col), std::min(anchor_.Row, current_.Row)),
               QPoint(std::max(anchor_.Col, current_.Col), std::max(anchor_.Row, current_.Row)));
}

QRect TStringGrid::CellRect(int col, int row) const {
  const QPoint origin = contentsRect().topLeft();
  return QRect(origin.x() + col * (defaultColWidth_ + kGridLineWidth),
               origin.y() + row * (kDefaultRowHeight + kGridLineWidth), defaultColWidth_,
               kDefaultRowHeight);
}

std::optional<TGridCoord> TStringGrid::CellAt(QPoint point) const {
  if (!contentsRect().contains(point)) return std::nullopt;
  const QPoint inside = point - contentsRect().topLeft();
  const TGridCoord cell{inside.x() / (defaultColWidth_ + kGridLineWidth),
                        inside.y() / (kDefaultRowHeight + kGridLineWidth)};
  if (!IsValid(cell)) return std::nullopt;
  return cell;
}

bool TStringGrid::IsActiveControl() const {
  const QWidget* focus = window()->focusWidget();
  return focus == this || (focus != nullptr && focus == static_cast<const QWidget*>(editor_));
}

QColor TStringGrid::LineColor() const {
  const QColor silver(192, 192, 192);
  return palette().color(QPalette::Base) == silver ? QColor(128, 128, 128) : silver;
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the border
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.setClipRect(inside);
  // Whatever lies right of the last column and below the last row.
  painter.fillRect(inside, palette().color(QPalette::Base));

  const QRect lastCell = CellRect(colCount_ - 1, rowCount_ - 1);
  const QRect cellsArea(inside.topLeft(),
                        lastCell.bottomRight() + QPoint(kGridLineWidth, kGridLineWidth));
  const QColor lines = LineColor();
  for (int row = 0; row < rowCount_; ++row) {
    for (int col = 0; col < colCount_; ++col) {
      const QRect rect = CellRect(col, row);
      if (!rect.intersects(event->rect())) continue;
      painter.save();
      painter.setClipRect(rect.intersected(inside));
      DrawCell(painter, col, row, rect);
      painter.restore();
    }
  }
  if (options_.testFlag(goVertLine)) {
    for (int col = 0; col < colCount_; ++col)
      painter.fillRect(CellRect(col, 0).right() + 1, cellsArea.top(), kGridLineWidth,
                       cellsArea.height(), lines);
  }
  if (options_.testFlag(goHorzLine)) {
    for (int row = 0; row < rowCount_; ++row)
      painter.fillRect(cellsArea.left(), CellRect(0, row).bottom() + 1, cellsArea.width(),
                       kGridLineWidth, lines);
  }
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) {
  const bool marked = Selection().contains(col, row);
  const bool focused = current_ == TGridCoord{col, row} && IsActiveControl();
  const bool highlighted = marked && !focused;
  painter.fillRect(rect, palette().color(highlighted ? QPalette::Highlight : QPalette::Base));
  painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
  painter.setFont(font());
  const QRect textRect = rect.adjusted(kTextInset, kTextInset, 0, 0);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   VisibleCellText(Cell(col, row), painter.fontMetrics(), textRect.width()));
  if (focused) {
    QPen dotted(palette().color(QPalette::Text), 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  update();
}

}  // namespace gauss
