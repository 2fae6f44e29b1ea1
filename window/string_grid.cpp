#include "window/string_grid.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QtMath>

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
  InstallStringGridAccessibility(*this);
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
}

void TStringGrid::MoveTo(TGridCoord cell, bool extend) {
  if (!IsValid(cell)) return;
  const TGridCoord previous = current_;
  current_ = cell;
  if (!extend || !options_.testFlag(goRangeSelect)) anchor_ = cell;
  update();
  if (!(previous == current_)) emit CurrentChanged(current_);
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

namespace {

// The two rings of a sunken border, each `unit` device pixels thick: the
// outer one dark above and left, light below and right; the inner one
// shadow and midlight.
void DrawSunkenBorder(QPainter& painter, QRect rect, QSize unit, const QPalette& palette) {
  const auto ring = [&](const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - unit.width(), unit.height()),
                     topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), unit.width(), rect.height() - unit.height()),
                     topLeft);
    painter.fillRect(
        QRect(rect.right() + 1 - unit.width(), rect.top(), unit.width(), rect.height()),
        bottomRight);
    painter.fillRect(
        QRect(rect.left(), rect.bottom() + 1 - unit.height(), rect.width(), unit.height()),
        bottomRight);
    rect.adjust(unit.width(), unit.height(), -unit.width(), -unit.height());
  };
  ring(palette.color(QPalette::Dark), palette.color(QPalette::Light));
  ring(palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
}

}  // namespace

void TStringGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Everything but the text is drawn in whole device pixels, so that at any
  // scale of the screen (1.25, 1.5, 2 device pixels to a pixel) every line is
  // the same number of device pixels wide and cells meet their lines. A
  // logical pixel of the design is `unit` device pixels; the cells' edges are
  // rounded to the nearest device pixel from the border's inner edge.
  const QTransform toDevice = painter.deviceTransform();
  const QPointF scale(toDevice.m11(), toDevice.m22());
  const QSize unit(std::max(1, qRound(scale.x())), std::max(1, qRound(scale.y())));
  const QPoint topLeft = toDevice.map(QPointF(0, 0)).toPoint();
  const QPoint bottomRight = toDevice.map(QPointF(width(), height())).toPoint();
  painter.setWorldTransform(toDevice.inverted());
  const QRect outer(topLeft, bottomRight - QPoint(1, 1));
  DrawSunkenBorder(painter, outer, unit, palette());

  const int frame = frameWidth() / 2;  // rings of the border, one logical pixel each
  const QRect inside = outer.adjusted(2 * frame * unit.width(), 2 * frame * unit.height(),
                                      -2 * frame * unit.width(), -2 * frame * unit.height());
  painter.setClipRect(inside);
  // Whatever lies right of the last column and below the last row.
  painter.fillRect(inside, palette().color(QPalette::Base));

  const auto columnStart = [&](int col) {
    return inside.left() + qRound(col * (defaultColWidth_ + kGridLineWidth) * scale.x());
  };
  const auto rowStart = [&](int row) {
    return inside.top() + qRound(row * (kDefaultRowHeight + kGridLineWidth) * scale.y());
  };
  const QSize line(kGridLineWidth * unit.width(), kGridLineWidth * unit.height());
  const QRect cellsArea(QPoint(inside.left(), inside.top()),
                        QPoint(columnStart(colCount_) - 1, rowStart(rowCount_) - 1));
  const QRect dirty = toDevice.mapRect(QRectF(event->rect())).toAlignedRect();
  for (int row = 0; row < rowCount_; ++row) {
    for (int col = 0; col < colCount_; ++col) {
      const QRect rect(
          QPoint(columnStart(col), rowStart(row)),
          QPoint(columnStart(col + 1) - line.width() - 1, rowStart(row + 1) - line.height() - 1));
      if (!rect.intersects(dirty)) continue;
      painter.save();
      painter.setClipRect(rect.intersected(inside));
      DrawCell(painter, col, row, rect);
      painter.restore();
    }
  }
  const QColor lines = LineColor();
  if (options_.testFlag(goVertLine)) {
    for (int col = 1; col <= colCount_; ++col)
      painter.fillRect(columnStart(col) - line.width(), cellsArea.top(), line.width(),
                       cellsArea.height(), lines);
  }
  if (options_.testFlag(goHorzLine)) {
    for (int row = 1; row <= rowCount_; ++row)
      painter.fillRect(cellsArea.left(), rowStart(row) - line.height(), cellsArea.width(),
                       line.height(), lines);
  }
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) {
  const bool marked = Selection().contains(col, row);
  const bool focused = current_ == TGridCoord{col, row} && IsActiveControl();
  const bool highlighted = marked && !focused;
  painter.fillRect(rect, palette().color(highlighted ? QPalette::Highlight : QPalette::Base));
  const QTransform toLogical = painter.worldTransform();
  const double unitX = std::max(1, qRound(1 / toLogical.m11()));
  const double unitY = std::max(1, qRound(1 / toLogical.m22()));
  if (focused) {
    QPen dotted(palette().color(QPalette::Text), unitX, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(unitX / 2, unitY / 2, -unitX / 2, -unitY / 2));
  }
  // The text in logical pixels, in the font as the screen scales it, from
  // the cell's corner as drawn.
  const QRectF cell = toLogical.mapRect(QRectF(rect));
  painter.setWorldTransform(QTransform());
  painter.setClipRect(cell, Qt::IntersectClip);
  painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
  painter.setFont(font());
  const QRectF textRect = cell.adjusted(kTextInset, kTextInset, 0, 0);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   VisibleCellText(Cell(col, row), painter.fontMetrics(), qCeil(textRect.width())));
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
