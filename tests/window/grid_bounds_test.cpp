// The edges of what the grid hands out: the accessible table's cells at and
// beyond its last row and column, a cell's text between two offsets, and the
// start of a long text that a paint lays out, which must end between two
// grapheme clusters.
#include <QAccessible>
#include <QFontMetrics>
#include <QTest>
#include <QTextBoundaryFinder>

#include "ui_test_fixture.h"
#include "window/string_grid.h"

namespace gauss::testing {

namespace {

// A grid of 5 columns and 4 rows, each cell holding its own "c<column>r<row>".
struct TNamedGrid {
  TNamedGrid() {
    Grid = new TStringGrid(5, 4, 40, TStringGrid::goEditing, &Window);
    Grid->setGeometry(0, 0, 220, 110);
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 4; ++row)
        Grid->SetCell(col, row, QStringLiteral("c%1r%2").arg(col).arg(row));
  }
  QWidget Window;
  TStringGrid* Grid;
};

}  // namespace

class GridBoundsTest : public TUiTestFixture {
  Q_OBJECT

 private slots:
  // cellAt(row, column) is the cell of that row and column, and nothing
  // outside the grid: the column count is one past the last column, not the
  // next row's first cell.
  void CellAtStopsAtTheEdges() {
    TNamedGrid g;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(g.Grid);
    QVERIFY(table != nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->rowCount(), 4);
    QCOMPARE(cells->columnCount(), 5);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 5; ++col) {
        QAccessibleInterface* cell = cells->cellAt(row, col);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Value), QStringLiteral("c%1r%2").arg(col).arg(row));
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QVERIFY(place != nullptr);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), col);
      }
    }
    const QList<QPair<int, int>> outside = {{0, 5}, {3, 5}, {4, 0}, {-1, 0}, {0, -1}, {4, 5}};
    for (const auto& [row, col] : outside)
      QVERIFY2(cells->cellAt(row, col) == nullptr,
               qPrintable(QStringLiteral("cellAt(%1, %2)").arg(row).arg(col)));
  }

  // text(start, end) is the characters from start up to end, not end of them;
  // -1 as the end is the end of the text.
  void CellTextBetweenOffsets_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 0 << 7 << QStringLiteral("1234567");
    QTest::newRow("middle") << 1 << 3 << QStringLiteral("23");
    QTest::newRow("one character") << 4 << 5 << QStringLiteral("5");
    QTest::newRow("to the end") << 2 << -1 << QStringLiteral("34567");
    QTest::newRow("end beyond the text") << 5 << 99 << QStringLiteral("67");
    QTest::newRow("empty") << 3 << 3 << QString();
  }
  void CellTextBetweenOffsets() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    TNamedGrid g;
    g.Grid->SetCell(2, 1, QStringLiteral("1234567"));
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(g.Grid)->tableInterface()->cellAt(1, 2);
    QVERIFY(cell != nullptr);
    QAccessibleTextInterface* text = cell->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(text->text(start, end), expected);
  }

  // The start that a paint lays out of a long text ends where a grapheme
  // cluster ends, for clusters of every length in UTF-16 units: an accent
  // or two on a letter, a flag, a skin-toned emoji.
  void LongTextStartEndsBetweenClusters_data() {
    QTest::addColumn<QString>("cluster");
    QTest::newRow("letter and two accents (3 units)") << QString::fromUtf8("e\u0301\u0302");
    QTest::newRow("flag (4 units)") << QString::fromUtf8("\U0001F1E8\U0001F1FF");
    QTest::newRow("letter and four accents (5 units)")
        << QString::fromUtf8("a\u0300\u0301\u0302\u0303");
    QTest::newRow("emoji with skin tone and ZWJ (7 units)")
        << QString::fromUtf8("\U0001F44D\U0001F3FD\u200D\u2642");
  }
  void LongTextStartEndsBetweenClusters() {
    QFETCH(QString, cluster);
    TNamedGrid g;
    const QFontMetrics metrics(g.Grid->font());
    const QString text = cluster.repeated(3000);
    for (const int width : {1, 40, 300, 2000}) {
      const QString shown = VisibleCellText(text, metrics, width);
      QVERIFY(text.startsWith(shown));
      QVERIFY2(shown.size() % cluster.size() == 0,
               qPrintable(QStringLiteral("width %1: %2 units shown, clusters of %3")
                              .arg(width)
                              .arg(shown.size())
                              .arg(cluster.size())));
      QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
      finder.setPosition(shown.size());
      QVERIFY(finder.isAtBoundary());
    }
  }
};

}  // namespace gauss::testing

GAUSS_WINDOW_TEST_MAIN(gauss::testing::GridBoundsTest)
#include "grid_bounds_test.moc"
