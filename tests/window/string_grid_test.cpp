// The string grid: its cells, current cell and marked block, how it is drawn,
// and what it tells a screen reader.
#include "window/string_grid.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

#include "ui_test_fixture.h"

namespace gauss::testing {

namespace {

constexpr auto kOptions = TStringGrid::goFixedVertLine | TStringGrid::goFixedHorzLine |
                          TStringGrid::goVertLine | TStringGrid::goHorzLine |
                          TStringGrid::goRangeSelect;

// A 4 x 4 grid of 40-pixel columns in a window of its own, with a second
// control to take the focus away.
struct TGridWindow {
  TGridWindow(TStringGrid::TGridOptions options = kOptions, int cols = 4, int width = 172,
              int colWidth = 40) {
    Grid = new TStringGrid(cols, 4, colWidth, options, &Window);
    Grid->setGeometry(10, 10, width, 103);
    Other = new QWidget(&Window);
    Other->setFocusPolicy(Qt::StrongFocus);
    Other->setGeometry(200, 10, 20, 20);
    Window.resize(240, 130);
  }
  QImage Paint() { return Grid->grab().toImage(); }
  QWidget Window;
  TStringGrid* Grid;
  QWidget* Other;
};

// The accessibility events of one object while this lives, each as its type
// and child, taken before they reach the platform's bridge.
class TAccessibilityEvents {
 public:
  using TSeen = QList<QPair<QAccessible::Event, int>>;
  explicit TAccessibilityEvents(QObject* object) {
    object_ = object;
    seen_.clear();
    previous_ = QAccessible::installUpdateHandler(&Record);
  }
  ~TAccessibilityEvents() { QAccessible::installUpdateHandler(previous_); }
  TSeen Seen() const { return seen_; }

 private:
  static void Record(QAccessibleEvent* event) {
    if (event->object() == object_) seen_.append({event->type(), event->child()});
  }
  static inline QObject* object_ = nullptr;
  static inline TSeen seen_;
  QAccessible::UpdateHandler previous_;
};

bool HasInk(const QImage& image, const QRect& area, const QColor& background) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != background) return true;
  return false;
}

}  // namespace

class StringGridTest : public TUiTestFixture {
  Q_OBJECT

 private slots:
  void Cells() {
    TGridWindow w;
    QSignalSpy changed(w.Grid, &TStringGrid::CellChanged);
    QCOMPARE(w.Grid->Cell(3, 3), QString());
    w.Grid->SetCell(3, 2, QStringLiteral("-1,5E-10 abc"));
    QCOMPARE(w.Grid->Cell(3, 2), QStringLiteral("-1,5E-10 abc"));
    QCOMPARE(w.Grid->Cell(2, 3), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), (QVariantList{3, 2}));
    // Outside the grid nothing is read or written.
    w.Grid->SetCell(4, 0, QStringLiteral("x"));
    w.Grid->SetCell(0, -1, QStringLiteral("x"));
    QCOMPARE(w.Grid->Cell(4, 0), QString());
    QCOMPARE(changed.count(), 1);
    const QString longText(5000, QLatin1Char('9'));
    w.Grid->SetCell(0, 0, longText);
    QCOMPARE(w.Grid->Cell(0, 0), longText);
  }

  void MarkedBlock_data() {
    QTest::addColumn<bool>("rangeSelect");
    QTest::addColumn<bool>("extend");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("collapses") << true << false << QRect(3, 2, 1, 1);
    QTest::newRow("stretches from the anchor") << true << true << QRect(1, 1, 3, 2);
    QTest::newRow("no stretching without goRangeSelect") << false << true << QRect(3, 2, 1, 1);
  }
  void MarkedBlock() {
    QFETCH(bool, rangeSelect);
    QFETCH(bool, extend);
    QFETCH(QRect, expected);
    TGridWindow w(rangeSelect ? kOptions : kOptions & ~TStringGrid::goRangeSelect);
    QCOMPARE(w.Grid->Current(), (TGridCoord{0, 0}));
    QCOMPARE(w.Grid->Selection(), QRect(0, 0, 1, 1));
    w.Grid->MoveTo({1, 1});
    w.Grid->MoveTo({3, 2}, extend);
    QCOMPARE(w.Grid->Current(), (TGridCoord{3, 2}));
    QCOMPARE(w.Grid->Selection(), expected);
    w.Grid->MoveTo({4, 2});
    QCOMPARE(w.Grid->Current(), (TGridCoord{3, 2}));
  }

  void CellGeometry() {
    TGridWindow w;
    QCOMPARE(w.Grid->contentsRect(), QRect(2, 2, 168, 99));
    QCOMPARE(w.Grid->CellRect(1, 2), QRect(43, 52, 40, 24));
    QCOMPARE(w.Grid->CellAt({43, 52}), (std::optional<TGridCoord>{{1, 2}}));
    QCOMPARE(w.Grid->CellAt({82, 75}), (std::optional<TGridCoord>{{1, 2}}));
    QCOMPARE(w.Grid->CellAt({1, 1}), std::nullopt);     // the border
    QCOMPARE(w.Grid->CellAt({167, 10}), std::nullopt);  // right of the last column
  }

  // Lines after every column and row in silver, the strip right of the last
  // column in the grid's colour.
  void Lines() {
    TGridWindow w;
    const QImage image = w.Paint();
    const QColor silver(192, 192, 192);
    const QColor base = w.Grid->palette().color(QPalette::Base);
    for (int col = 0; col < 4; ++col)
      QCOMPARE(image.pixelColor(2 + 40 + col * 41, 60), silver);
    for (int row = 0; row < 3; ++row)
      QCOMPARE(image.pixelColor(100, 2 + 24 + row * 25), silver);
    QCOMPARE(image.pixelColor(100, 60), base);
    QCOMPARE(image.pixelColor(168, 60), base);
    QVERIFY(!HasInk(image, QRect(166, 2, 4, 99), base));

    QPalette silverGrid = w.Grid->palette();
    silverGrid.setColor(QPalette::Base, silver);
    w.Grid->setPalette(silverGrid);
    QCOMPARE(w.Grid->LineColor(), QColor(128, 128, 128));
    QCOMPARE(w.Paint().pixelColor(42, 60), QColor(128, 128, 128));
  }

  // Text starts 2 pixels in and is cut at the cell's edge.
  void Text() {
    TGridWindow w;
    w.Grid->MoveTo({3, 3});
    w.Grid->SetCell(1, 1, QStringLiteral("8"));
    w.Grid->SetCell(0, 2, QString(40, QLatin1Char('W')));
    const QImage image = w.Paint();
    const QColor base = w.Grid->palette().color(QPalette::Base);
    const QRect cell = w.Grid->CellRect(1, 1);
    QVERIFY(HasInk(image, cell.adjusted(2, 2, 0, 0), base));
    QVERIFY(!HasInk(image, QRect(cell.left(), cell.top(), 2, cell.height()), base));
    QVERIFY(!HasInk(image, QRect(cell.left(), cell.top(), cell.width(), 2), base));
    // The long text fills its cell and stops at the line after it.
    QVERIFY(HasInk(image, w.Grid->CellRect(0, 2).adjusted(30, 0, 0, 0), base));
    QCOMPARE(image.pixelColor(42, w.Grid->CellRect(0, 2).center().y()), QColor(192, 192, 192));
    QVERIFY(!HasInk(image, w.Grid->CellRect(1, 2), base));
  }

  // At 1, 1.25, 1.5 and 2 device pixels to a pixel, with the grid at a
  // place that falls between device pixels, every line is the same whole
  // number of device pixels wide, and marked cells meet the lines and the
  // border without a gap: across a marked row and down a marked column the
  // colours run border, cell, line, cell, line, ... with nothing between.
  void CrispAtEveryScale_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lineWidth");
    // The cells' widths in device pixels: each line ends where the design's
    // 41 pixels a column (a cell of 40 and its line) times the ratio, rounded
    // to the nearest, put it. At 1.25: 51.25, 102.5, 153.75, 205 give 51, 103,
    // 154, 205; at 1.5: 61.5, 123, 184.5, 246 give 62, 123, 185, 246.
    QTest::addColumn<QList<int>>("cellWidths");
    QTest::newRow("1") << 1.0 << 1 << QList<int>{40, 40, 40, 40};
    QTest::newRow("1.25") << 1.25 << 1 << QList<int>{50, 51, 50, 50};
    QTest::newRow("1.5") << 1.5 << 2 << QList<int>{60, 59, 60, 59};
    QTest::newRow("2") << 2.0 << 2 << QList<int>{80, 80, 80, 80};
  }
  void CrispAtEveryScale() {
    QFETCH(double, ratio);
    QFETCH(int, lineWidth);
    QFETCH(QList<int>, cellWidths);
    TGridWindow w;
    w.Grid->move(11, 13);  // 13.75 and 16.25 device pixels at 1.25
    w.Grid->MoveTo({0, 1});
    w.Grid->MoveTo({3, 1}, true);
    w.Other->setFocus();
    QImage image((QSizeF(w.Window.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    w.Window.render(&image);
    const QColor highlight = w.Grid->palette().color(QPalette::Highlight);
    const QColor line(192, 192, 192);
    const QColor base = w.Grid->palette().color(QPalette::Base);
    // Runs of colour along a scan line, from the border's inner edge on.
    const auto runs = [&](QPoint from, QPoint step, int count) {
      QList<std::pair<QColor, int>> found;
      for (int i = 0; i < count; ++i) {
        const QColor c = image.pixelColor(from + i * step);
        if (!found.isEmpty() && found.last().first == c)
          ++found.last().second;
        else
          found.append({c, 1});
      }
      return found;
    };
    const auto check = [&](const QList<std::pair<QColor, int>>& found, int cells) {
      // Two border rings, then cell and line by turns.
      QVERIFY2(found.size() >= 2 + 2 * cells, qPrintable(QString::number(found.size())));
      for (int i = 0; i < cells; ++i) {
        QCOMPARE(found[2 + 2 * i].first, highlight);
        QCOMPARE(found[3 + 2 * i].first, line);
        QCOMPARE(found[3 + 2 * i].second, lineWidth);
      }
      QCOMPARE(found[0].second, found[1].second);  // the rings alike
    };
    const QPointF gridOrigin = QPointF(w.Grid->pos()) * ratio;
    // Across row 1, through its middle; the strip right of the cells is base.
    const int y = qFloor((w.Grid->y() + w.Grid->CellRect(0, 1).center().y()) * ratio);
    const auto across =
        runs(QPoint(qRound(gridOrigin.x()), y), QPoint(1, 0), qFloor(w.Grid->width() * ratio) - 1);
    check(across, 4);
    QCOMPARE(across[10].first, base);
    for (int i = 0; i < 4; ++i)
      QCOMPARE(across[2 + 2 * i].second, cellWidths[i]);
    // Down column 0, all of whose rows are marked.
    w.Grid->MoveTo({0, 0});
    w.Grid->MoveTo({0, 3}, true);
    image.fill(Qt::black);
    w.Window.render(&image);
    const int x = qFloor((w.Grid->x() + w.Grid->CellRect(0, 0).center().x()) * ratio);
    const auto down =
        runs(QPoint(x, qRound(gridOrigin.y())), QPoint(0, 1), qFloor(w.Grid->height() * ratio) - 1);
    // The fourth row's line lies on the border and is cut; three whole ones.
    check(down, 3);
    QCOMPARE(down[8].first, highlight);
  }

  // A cell of a million characters in mixed scripts is drawn exactly as one
  // holding only its first 300 characters, far more than a cell shows: a
  // paint lays out only the start of the text.
  void LongTextDrawsItsStart_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("colWidth");
    QTest::newRow("Latin digits, 40 px") << QStringLiteral("7") << 40;
    QTest::newRow("Czech and Cyrillic, 64 px") << QStringLiteral("Řeší Жёлт ") << 64;
    QTest::newRow("Chinese, Arabic, emoji, accents, 40 px")
        << QStringLiteral("中文 مرحبا e\u0301\U0001F600 ") << 40;
  }
  void LongTextDrawsItsStart() {
    QFETCH(QString, piece);
    QFETCH(int, colWidth);
    const QString text = piece.repeated(1'000'000 / piece.size() + 1).left(1'000'000);
    TGridWindow full(kOptions, 1, 52, colWidth);
    TGridWindow start(kOptions, 1, 52, colWidth);
    full.Grid->SetCell(0, 1, text);
    start.Grid->SetCell(0, 1, text.left(300));
    QCOMPARE(full.Paint(), start.Paint());
    // What a paint lays out: the start alone, past the cell's right edge.
    const QFontMetrics metrics(full.Grid->font());
    const QString shown = VisibleCellText(text, metrics, colWidth - 2);
    QVERIFY(text.startsWith(shown));
    QVERIFY(shown.size() < 5000);
    QVERIFY(metrics.horizontalAdvance(shown) > colWidth - 2);
    // However wide the cell, the start reaches past its right edge: a cell
    // of 2000 pixels shows more than the first 64 characters of any script.
    const QString wide = VisibleCellText(text, metrics, 2000);
    QVERIFY(text.startsWith(wide));
    QVERIFY(metrics.horizontalAdvance(wide) > 2000);
    QCOMPARE(VisibleCellText(QStringLiteral("-1"), metrics, colWidth - 2), QStringLiteral("-1"));
  }

  // Without the focus the current cell is drawn in the selection colours;
  // with it, in the normal colours inside a dotted frame.
  void CurrentCellAndFocus() {
    TGridWindow w;
    w.Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.Window));
    const QColor highlight = w.Grid->palette().color(QPalette::Highlight);
    const QColor base = w.Grid->palette().color(QPalette::Base);
    const QColor text = w.Grid->palette().color(QPalette::Text);
    w.Grid->MoveTo({1, 1});
    w.Grid->MoveTo({2, 2}, true);

    w.Other->setFocus();
    QVERIFY(!w.Grid->IsActiveControl());
    QImage image = w.Paint();
    for (const TGridCoord cell :
         {TGridCoord{1, 1}, TGridCoord{2, 1}, TGridCoord{1, 2}, TGridCoord{2, 2}})
      QCOMPARE(image.pixelColor(w.Grid->CellRect(cell.Col, cell.Row).center()), highlight);
    QCOMPARE(image.pixelColor(w.Grid->CellRect(0, 0).center()), base);

    w.Grid->setFocus();
    QVERIFY(w.Grid->IsActiveControl());
    image = w.Paint();
    const QRect current = w.Grid->CellRect(2, 2);
    QCOMPARE(image.pixelColor(current.center()), base);
    QCOMPARE(image.pixelColor(current.topLeft()), text);  // the dotted frame
    QCOMPARE(image.pixelColor(w.Grid->CellRect(1, 1).center()), highlight);
  }

  void AccessibleCells() {
    TGridWindow w;
    w.Grid->setAccessibleName(QStringLiteral("matice soustavy"));
    w.Grid->SetCell(2, 1, QStringLiteral("-5"));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.Grid);
    QVERIFY(table != nullptr);
    QCOMPARE(table->childCount(), 16);
    QAccessibleInterface* cell = table->child(1 * 4 + 2);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->role(), QAccessible::Cell);
    // Named by its text alone; its row and column are its headers'.
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("-5"));
    QCOMPARE(cell->text(QAccessible::Description), QString());
    QCOMPARE(cell->parent(), table);
    QCOMPARE(table->indexOfChild(cell), 6);
    QVERIFY(cell->state().readOnly);
    QVERIFY(!cell->state().selected);
    w.Grid->MoveTo({2, 1});
    QVERIFY(cell->state().selected);
    // A read-only grid refuses text from an assistive technology.
    cell->setText(QAccessible::Value, QStringLiteral("7"));
    QCOMPARE(w.Grid->Cell(2, 1), QStringLiteral("-5"));
    QCOMPARE(table->child(16), nullptr);

    TGridWindow input(kOptions | TStringGrid::goEditing | TStringGrid::goTabs);
    QAccessibleInterface* editable = QAccessible::queryAccessibleInterface(input.Grid)->child(0);
    QVERIFY(editable->state().editable);
    editable->setText(QAccessible::Value, QStringLiteral("7"));
    QCOMPARE(input.Grid->Cell(0, 0), QStringLiteral("7"));
  }

  // The table interface: its size, a cell by row and column with its place
  // and text, the marked block as the selection, the current cell as the
  // focused child; and the open editor is named after its cell.
  void AccessibleTable() {
    TGridWindow w(kOptions | TStringGrid::goEditing | TStringGrid::goTabs);
    w.Grid->setAccessibleName(QStringLiteral("matice soustavy"));
    w.Grid->SetCell(2, 1, QStringLiteral("Řeš -5"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.Grid);
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 4);
    QAccessibleInterface* cell = table->cellAt(1, 2);  // row 1, column 2
    QVERIFY(cell != nullptr);
    QCOMPARE(cell, grid->child(6));
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place != nullptr);
    QCOMPARE(place->rowIndex(), 1);
    QCOMPARE(place->columnIndex(), 2);
    QCOMPARE(place->rowExtent(), 1);
    QCOMPARE(place->table(), grid);
    // Each cell of each row and column has that row's and column's header.
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        QAccessibleTableCellInterface* at = table->cellAt(row, col)->tableCellInterface();
        QCOMPARE(at->rowIndex(), row);
        QCOMPARE(at->columnIndex(), col);
        QCOMPARE(at->rowHeaderCells().size(), 1);
        QCOMPARE(at->columnHeaderCells().size(), 1);
        QAccessibleInterface* rowHeader = at->rowHeaderCells().first();
        QAccessibleInterface* columnHeader = at->columnHeaderCells().first();
        QCOMPARE(rowHeader->role(), QAccessible::RowHeader);
        QCOMPARE(columnHeader->role(), QAccessible::ColumnHeader);
        QCOMPARE(rowHeader->text(QAccessible::Name), QStringLiteral("řádek %1").arg(row + 1));
        QCOMPARE(columnHeader->text(QAccessible::Name), QStringLiteral("sloupec %1").arg(col + 1));
        QCOMPARE(rowHeader->parent(), grid);
      }
    }
    QCOMPARE(table->rowDescription(3), QStringLiteral("řádek 4"));
    QCOMPARE(table->columnDescription(0), QStringLiteral("sloupec 1"));
    QAccessibleTextInterface* text = cell->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 6);
    QCOMPARE(text->text(0, 6), QStringLiteral("Řeš -5"));
    QCOMPARE(text->text(4, -1), QStringLiteral("-5"));
    QCOMPARE(table->cellAt(4, 0), nullptr);
    QCOMPARE(table->cellAt(0, -1), nullptr);

    // The marked block, columns 1 to 3 of rows 0 to 3: three whole columns.
    w.Grid->MoveTo({1, 0});
    w.Grid->MoveTo({3, 3}, true);
    QCOMPARE(table->selectedCellCount(), 12);
    QCOMPARE(table->selectedCells().size(), 12);
    QVERIFY(table->selectedCells().contains(cell));
    QVERIFY(place->isSelected());
    QCOMPARE(table->selectedColumns(), (QList<int>{1, 2, 3}));
    QCOMPARE(table->selectedRows(), QList<int>());
    QVERIFY(!table->cellAt(0, 0)->tableCellInterface()->isSelected());

    w.Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.Window));
    w.Grid->setFocus();
    w.Grid->MoveTo({2, 1});
    QCOMPARE(grid->focusChild(), cell);
    QVERIFY(cell->state().focused);
    QTest::keyClick(w.Grid, Qt::Key_F2);
    QVERIFY(w.Grid->IsEditing());
    QCOMPARE(QApplication::focusWidget()->accessibleName(),
             QStringLiteral("matice soustavy, řádek 2, sloupec 3"));
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QCOMPARE(editor->text(QAccessible::Name),
             QStringLiteral("matice soustavy, řádek 2, sloupec 3"));
    QCOMPARE(editor->role(), QAccessible::EditableText);
    // The open editor is the cell's one child, so that a screen reader finds
    // it where the focus went: its parent is the cell, at index 0.
    QCOMPARE(editor->parent(), cell);
    QCOMPARE(cell->childCount(), 1);
    QCOMPARE(cell->child(0), editor);
    QCOMPARE(cell->indexOfChild(editor), 0);
    QCOMPARE(cell->focusChild(), editor);
    QCOMPARE(grid->childCount(), 16);
    QCOMPARE(table->cellAt(0, 0)->childCount(), 0);
    // Its text, caret and selection are the editor's; what is written
    // through it reaches the cell.
    QAccessibleTextInterface* typed = editor->textInterface();
    QVERIFY(typed != nullptr);
    QCOMPARE(typed->text(0, -1), QStringLiteral("Řeš -5"));
    QCOMPARE(typed->cursorPosition(), 6);
    QCOMPARE(typed->selectionCount(), 0);
    editor->editableTextInterface()->replaceText(4, 6, QStringLiteral("7"));
    QCOMPARE(w.Grid->Cell(2, 1), QStringLiteral("Řeš 7"));
    typed->setSelection(0, 0, 3);
    int start = -1;
    int end = -1;
    typed->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 3);
    // Closed, the editor is no cell's child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.Grid->IsEditing());
    QCOMPARE(cell->childCount(), 0);
    QCOMPARE(cell->child(0), nullptr);
    QCOMPARE(editor->parent(), grid);
  }

  // A changed cell is announced as a name change of that cell; a new current
  // cell as the focus on it, but only while the grid has the focus and only
  // when the current cell really changes.
  void AccessibilityEvents() {
    TGridWindow w(kOptions | TStringGrid::goEditing | TStringGrid::goTabs);
    w.Window.show();
    w.Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Window));
    // On a display with an accessibility bus (tests/accessibility/atspi_check.sh
    // runs this so) Qt's bridge comes up shortly after the start.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
      QSKIP("no assistive technology listens here");
    w.Other->setFocus();
    using TSeen = TAccessibilityEvents::TSeen;
    {
      TAccessibilityEvents events(w.Grid);
      w.Grid->SetCell(2, 1, QStringLiteral("x"));
      w.Grid->MoveTo({3, 2});
      QCOMPARE(events.Seen(), (TSeen{{QAccessible::NameChanged, 6}}));
    }
    w.Grid->setFocus();
    {
      TAccessibilityEvents events(w.Grid);
      w.Grid->MoveTo({1, 3});
      w.Grid->MoveTo({1, 3});
      w.Grid->MoveTo({0, 0}, true);
      QTest::keyClick(w.Grid, Qt::Key_Right);
      QTest::keyClick(w.Grid, Qt::Key_7);
      QCOMPARE(events.Seen(), (TSeen{{QAccessible::Focus, 13},
                                     {QAccessible::Focus, 0},
                                     {QAccessible::Focus, 1},
                                     {QAccessible::NameChanged, 1}}));
    }
    // The grid taking the focus is followed by the focus on its current cell:
    // from another control, and from its editor when the editing ends, so
    // that a screen reader reads the cell's new text.
    const auto focusEvents = [](const TAccessibilityEvents& events) {
      TSeen focus;
      for (const auto& seen : events.Seen())
        if (seen.first == QAccessible::Focus) focus << seen;
      return focus;
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // ends the editing of "7"
    w.Other->setFocus();
    QTest::qWait(50);
    {
      TAccessibilityEvents events(w.Grid);
      w.Grid->setFocus();
      QTRY_COMPARE(focusEvents(events), (TSeen{{QAccessible::Focus, -1}, {QAccessible::Focus, 1}}));
    }
    QTest::keyClick(w.Grid, Qt::Key_F2);
    QTest::qWait(50);
    {
      TAccessibilityEvents events(w.Grid);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTRY_COMPARE(focusEvents(events), (TSeen{{QAccessible::Focus, -1}, {QAccessible::Focus, 1}}));
    }
    // Opened on another cell, the editor is a new accessible object, which a
    // screen reader reads afresh, under its new cell; the one it was before
    // is gone.
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(w.Grid)->tableInterface()->cellAt(3, 2);
    QTest::keyClick(w.Grid, Qt::Key_F2);
    QVERIFY(w.Grid->IsEditing());
    const QAccessible::Id before =
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w.Grid->MoveTo({2, 3});
    QTest::keyClick(w.Grid, Qt::Key_F2);
    QVERIFY(w.Grid->IsEditing());
    QAccessibleInterface* reopened =
        QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QVERIFY(QAccessible::uniqueId(reopened) != before);
    QCOMPARE(QAccessible::accessibleInterface(before), nullptr);
    QCOMPARE(reopened->parent(), cell);
    QCOMPARE(cell->child(0), reopened);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.Grid->IsEditing());
  }
};

}  // namespace gauss::testing

GAUSS_WINDOW_TEST_MAIN(gauss::testing::StringGridTest)
#include "string_grid_test.moc"
