// The string grid: a fixed number of columns and rows of text cells drawn in
// one widget, with a current cell and a marked block. It has no header cells,
// no scroll bars, and never resizes or moves its columns and rows.
//
// Cells are addressed column first, then row, both from 0. A cell is drawn
// with its text 2 pixels in from its top-left corner, cut at the cell's edges;
// a 1-pixel line follows every column on its right and every row below it.
// The keys and the mouse follow a spreadsheet's habits (string_grid_input.cpp):
// arrows, Home/End and the page keys move the current cell, Shift stretches
// the marked block. A grid with goEditing is either browsing or editing its
// current cell in a cell editor laid over it, which writes every change into
// the cell at once; goTabs keeps Tab inside the grid, cell by cell.
#pragma once

#include <optional>
#include <vector>

#include <QFlags>
#include <QFontMetrics>
#include <QFrame>
#include <QRect>
#include <QString>

namespace gauss {

struct TGridCoord {
  int Col = 0;
  int Row = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

class TCellEditor;

class TStringGrid : public QFrame {
  Q_OBJECT

 public:
  enum TGridOption {
    goFixedVertLine = 0x01,  // lines of header cells (these grids have none)
    goFixedHorzLine = 0x02,
    goVertLine = 0x04,     // a line after every column
    goHorzLine = 0x08,     // a line after every row
    goRangeSelect = 0x10,  // the marked block can stretch beyond the current cell
    goEditing = 0x20,      // the user can type into the cells
    goTabs = 0x40,         // Tab moves between cells instead of between controls
  };
  Q_DECLARE_FLAGS(TGridOptions, TGridOption)

  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;
  static constexpr int kGridLineWidth = 1;
  // Where a cell's text starts, right of and below the cell's top-left corner.
  static constexpr int kTextInset = 2;

  TStringGrid(int colCount, int rowCount, int defaultColWidth, TGridOptions options,
              QWidget* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return kDefaultRowHeight; }
  TGridOptions Options() const { return options_; }

  // The text of a cell; empty for one never written.
  QString Cell(int col, int row) const;
  // Replaces the text of a cell and redraws it.
  void SetCell(int col, int row, const QString& text);

  TGridCoord Current() const { return current_; }
  // Makes cell current. With extend (and goRangeSelect) the marked block
  // stretches from the anchor to it; otherwise the block collapses to it.
  void MoveTo(TGridCoord cell, bool extend = false);
  // The marked block in cell units: x is the column, y the row.
  QRect Selection() const;

  // The cell's rectangle in widget coordinates, without the lines after it.
  QRect CellRect(int col, int row) const;
  // The cell under a point in widget coordinates, if any.
  std::optional<TGridCoord> CellAt(QPoint point) const;

  // True while the grid is its window's active control, even while the
  // window itself is inactive; its current cell is then drawn with the focus
  // rectangle instead of the selection colours.
  bool IsActiveControl() const;

  // The colour of the lines: silver, or grey on a silver grid.
  QColor LineColor() const;

  // True while the current cell is being edited (goEditing grids only).
  bool IsEditing() const;
  // The cell editor; it exists once a cell has been edited, and is visible
  // only while editing.
  TCellEditor* Editor() const { return editor_; }

 signals:
  // A cell's text was written (by the program, the cell editor or an
  // assistive technology).
  void CellChanged(int col, int row);
  // Another cell became current.
  void CurrentChanged(gauss::TGridCoord current);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Tab and Shift+Tab, from the grid or from its editor.
  bool focusNextPrevChild(bool next) override;
  // The editor's keys, before the editor sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Draws one cell over its background in rect (the cell without its lines).
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect);

 private:
  bool IsValid(TGridCoord cell) const;

  enum class TEditStart { esSelectAll, esCaretAtEnd };
  void StartEditing(TEditStart start);
  // Ends editing; the text stays in the cell.
  void EndEditing();
  // The cell a moving key leads to, or nothing for a key that does not move.
  // caretKeysMove is false while editing: then only the row keys move.
  std::optional<TGridCoord> MoveTarget(const QKeyEvent& event, bool caretKeysMove) const;
  bool HandleEditorKey(QKeyEvent* event);
  TGridCoord ClampedCellAt(QPoint point) const;

  const int colCount_;
  const int rowCount_;
  const int defaultColWidth_;
  const TGridOptions options_;
  std::vector<QString> cells_;  // row by row
  TGridCoord current_;
  TGridCoord anchor_;
  TCellEditor* editor_ = nullptr;
  bool dragging_ = false;  // output grids: the left button went down on a cell
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridOptions)

// The part of a cell's text that can show in width pixels: all of a short
// text, and of a long one its first grapheme clusters up to one that reaches
// beyond width.
QString VisibleCellText(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace gauss
