// The grids and the focus under real key and mouse events.
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "window/cell_editor.h"
#include "window_fixture.h"

namespace gauss::testing {
namespace {

// A key written as in the tables: "Down", "S-Tab" (Shift), "C-Home"
// (Control), "CS-End", or a single character typed as it is.
void Press(QWidget* target, const QString& token) {
  static const QMap<QString, Qt::Key> kKeys = {
      {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},      {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right},  {"Home", Qt::Key_Home},      {"End", Qt::Key_End},
      {"PgUp", Qt::Key_PageUp},  {"PgDn", Qt::Key_PageDown},  {"Tab", Qt::Key_Tab},
      {"Enter", Qt::Key_Return}, {"F2", Qt::Key_F2},          {"Esc", Qt::Key_Escape},
      {"Del", Qt::Key_Delete},   {"BkSp", Qt::Key_Backspace}, {"Space", Qt::Key_Space},
  };
  Qt::KeyboardModifiers modifiers;
  QString name = token;
  const qsizetype dash = token.indexOf('-');
  if (token.size() > 1 && dash > 0) {
    const QString prefix = token.left(dash);
    if (prefix.contains('S')) modifiers |= Qt::ShiftModifier;
    if (prefix.contains('C')) modifiers |= Qt::ControlModifier;
    name = token.mid(dash + 1);
  }
  QWidget* receiver = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : target;
  if (name.size() == 1) {
    QTest::keyClick(receiver, name[0].toLatin1(), modifiers);
  } else if (name == "Tab" && modifiers.testFlag(Qt::ShiftModifier)) {
    QTest::keyClick(receiver, Qt::Key_Backtab, modifiers);
  } else {
    QVERIFY2(kKeys.contains(name), qPrintable("unknown key " + token));
    QTest::keyClick(receiver, kKeys[name], modifiers);
  }
}

void PressAll(QWidget* target, const QString& keys) {
  for (const QString& token : keys.split(' ', Qt::SkipEmptyParts))
    Press(target, token);
}

class GridEditingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    messages_ = std::make_unique<TCapturedMessages>();
    form_ = ShowForm(TSolverVariant::svKivoPro);
  }
  void cleanup() {
    form_.reset();
    QVERIFY2(messages_->messages.empty(), "an unexpected message box was shown");
    messages_.reset();
  }

  void KeyTable_data();
  void KeyTable();

 private:
  TStringGrid* Grid(const QString& name) const {
    for (TStringGrid* grid : {form_->GridMatSoust, form_->GridSlPrStran, form_->GridElim,
                              form_->GridSlElim, form_->GridReseni}) {
      if (GridName(grid) == name) return grid;
    }
    return nullptr;
  }
  QString GridName(const TStringGrid* grid) const {
    if (grid == form_->GridMatSoust) return "GridMatSoust";
    if (grid == form_->GridSlPrStran) return "GridSlPrStran";
    if (grid == form_->GridElim) return "GridElim";
    if (grid == form_->GridSlElim) return "GridSlElim";
    if (grid == form_->GridReseni) return "GridReseni";
    return {};
  }

  std::unique_ptr<TCapturedMessages> messages_;
  std::unique_ptr<TForm1> form_;
};

void GridEditingTest::KeyTable_data() {
  QTest::addColumn<QString>("grid");  // where the focus starts
  QTest::addColumn<QPoint>("start");  // current cell at the start
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QPoint>("current");  // current cell afterwards
  QTest::addColumn<QRect>("block");     // marked block afterwards, in cells
  QTest::addColumn<bool>("editing");
  QTest::addColumn<QString>("text");  // text of the start cell afterwards

  const QString m = "GridMatSoust";
  const QString r = "GridSlPrStran";
  const QString e = "GridElim";
  auto one = [](int c, int row) { return QRect(c, row, 1, 1); };
  // clang-format off
  QTest::newRow("Down moves one row") << m << QPoint(0, 0) << "Down" << QPoint(0, 1) << one(0, 1) << false << "-1";
  QTest::newRow("Up stops at the edge") << m << QPoint(2, 0) << "Up" << QPoint(2, 0) << one(2, 0) << false << "3";
  QTest::newRow("Right and Left") << m << QPoint(0, 0) << "Right Right Left" << QPoint(1, 0) << one(1, 0) << false << "-1";
  QTest::newRow("Left stops at the edge") << m << QPoint(0, 2) << "Left" << QPoint(0, 2) << one(0, 2) << false << "2";
  QTest::newRow("End, Home") << m << QPoint(1, 1) << "End" << QPoint(3, 1) << one(3, 1) << false << "2";
  QTest::newRow("Home") << m << QPoint(2, 1) << "Home" << QPoint(0, 1) << one(0, 1) << false << "1";
  QTest::newRow("Ctrl+End") << m << QPoint(1, 1) << "C-End" << QPoint(3, 3) << one(3, 3) << false << "2";
  QTest::newRow("Ctrl+Home") << m << QPoint(3, 2) << "C-Home" << QPoint(0, 0) << one(0, 0) << false << "1";
  QTest::newRow("Ctrl+Right, Ctrl+Left") << m << QPoint(1, 2) << "C-Right" << QPoint(3, 2) << one(3, 2) << false << "3";
  QTest::newRow("Ctrl+Left") << m << QPoint(2, 2) << "C-Left" << QPoint(0, 2) << one(0, 2) << false << "-1";
  QTest::newRow("PgDn") << m << QPoint(1, 1) << "PgDn" << QPoint(1, 3) << one(1, 3) << false << "2";
  QTest::newRow("PgUp") << m << QPoint(1, 2) << "PgUp" << QPoint(1, 0) << one(1, 0) << false << "3";
  QTest::newRow("Ctrl+PgDn") << m << QPoint(3, 0) << "C-PgDn" << QPoint(3, 3) << one(3, 3) << false << "2";
  QTest::newRow("Shift stretches the block") << m << QPoint(1, 1) << "S-Down S-Right" << QPoint(2, 2) << QRect(1, 1, 2, 2) << false << "2";
  QTest::newRow("Shift+Ctrl+End stretches") << m << QPoint(1, 1) << "CS-End" << QPoint(3, 3) << QRect(1, 1, 3, 3) << false << "2";
  QTest::newRow("a plain move collapses the block") << m << QPoint(0, 0) << "S-Right S-Down Up" << QPoint(1, 0) << one(1, 0) << false << "-1";
  QTest::newRow("a move that stops at the edge keeps the block") << m << QPoint(0, 1) << "S-Right Up Up" << QPoint(1, 0) << one(1, 0) << false << "3";
  QTest::newRow("Tab along the row") << m << QPoint(0, 0) << "Tab" << QPoint(1, 0) << one(1, 0) << false << "-1";
  QTest::newRow("Tab to the next row") << m << QPoint(3, 0) << "Tab" << QPoint(0, 1) << one(0, 1) << false << "2";
  QTest::newRow("Tab wraps to the first cell") << m << QPoint(3, 3) << "Tab" << QPoint(0, 0) << one(0, 0) << false << "3";
  QTest::newRow("Shift+Tab wraps back") << m << QPoint(0, 0) << "S-Tab" << QPoint(3, 3) << one(3, 3) << false << "-1";
  QTest::newRow("Tab collapses the block") << m << QPoint(0, 0) << "S-Down Tab" << QPoint(1, 1) << one(1, 1) << false << "-1";
  QTest::newRow("Ctrl+Tab does nothing") << m << QPoint(1, 0) << "C-Tab" << QPoint(1, 0) << one(1, 0) << false << "1";
  QTest::newRow("Tab in the right sides moves down") << r << QPoint(0, 1) << "Tab" << QPoint(0, 2) << one(0, 2) << false << "0";
  QTest::newRow("Tab from the last right side") << r << QPoint(0, 3) << "Tab" << QPoint(0, 0) << one(0, 0) << false << "15";
  QTest::newRow("Enter starts editing") << m << QPoint(0, 0) << "Enter" << QPoint(0, 0) << one(0, 0) << true << "-1";
  QTest::newRow("Enter twice keeps the text") << m << QPoint(0, 0) << "Enter Enter" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("a character replaces the text") << m << QPoint(0, 0) << "7" << QPoint(0, 0) << one(0, 0) << true << "7";
  QTest::newRow("F2 keeps the text, caret at its end") << m << QPoint(0, 0) << "F2 5" << QPoint(0, 0) << one(0, 0) << true << "-15";
  QTest::newRow("Enter selects the whole text") << m << QPoint(0, 0) << "Enter 4" << QPoint(0, 0) << one(0, 0) << true << "4";
  QTest::newRow("F2 while editing removes the selection") << m << QPoint(0, 0) << "Enter F2 2" << QPoint(0, 0) << one(0, 0) << true << "-12";
  QTest::newRow("Space is a character") << m << QPoint(0, 0) << "Space" << QPoint(0, 0) << one(0, 0) << true << " ";
  QTest::newRow("Backspace empties the cell") << m << QPoint(0, 0) << "BkSp" << QPoint(0, 0) << one(0, 0) << true << "";
  QTest::newRow("Backspace while editing") << m << QPoint(0, 0) << "F2 BkSp" << QPoint(0, 0) << one(0, 0) << true << "-";
  QTest::newRow("Delete while browsing does nothing") << m << QPoint(0, 0) << "Del" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("Delete while editing") << m << QPoint(0, 0) << "F2 Home Del" << QPoint(0, 0) << one(0, 0) << true << "1";
  QTest::newRow("Escape while browsing does nothing") << m << QPoint(0, 0) << "Esc" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("Escape keeps the typed text and the editor") << m << QPoint(0, 0) << "7 8 Esc" << QPoint(0, 0) << one(0, 0) << true << "78";
  QTest::newRow("caret keys stay in the editor") << m << QPoint(1, 1) << "F2 Left Left Home End C-Home C-Right 9" << QPoint(1, 1) << one(1, 1) << true << "29";
  QTest::newRow("Home then a character while editing") << m << QPoint(0, 0) << "F2 Home 9" << QPoint(0, 0) << one(0, 0) << true << "9-1";
  QTest::newRow("Up in the first row keeps editing") << m << QPoint(0, 0) << "F2 Up 3" << QPoint(0, 0) << one(0, 0) << true << "-13";
  QTest::newRow("Down while editing ends the edit") << m << QPoint(0, 0) << "F2 5 Down" << QPoint(0, 1) << one(0, 1) << false << "-15";
  QTest::newRow("Shift+Down while editing stretches") << m << QPoint(0, 0) << "F2 S-Down" << QPoint(0, 1) << QRect(0, 0, 1, 2) << false << "-1";
  QTest::newRow("PgDn while editing ends the edit") << m << QPoint(2, 0) << "7 PgDn" << QPoint(2, 3) << one(2, 3) << false << "7";
  QTest::newRow("PgUp in the first row keeps editing") << m << QPoint(2, 0) << "7 PgUp" << QPoint(2, 0) << one(2, 0) << true << "7";
  QTest::newRow("Tab while editing ends the edit") << m << QPoint(0, 0) << "7 Tab" << QPoint(1, 0) << one(1, 0) << false << "7";
  QTest::newRow("Shift+Tab while editing") << m << QPoint(1, 0) << "7 S-Tab" << QPoint(0, 0) << one(0, 0) << false << "7";
  QTest::newRow("Ctrl+Tab while editing does nothing") << m << QPoint(1, 0) << "7 C-Tab" << QPoint(1, 0) << one(1, 0) << true << "7";
  QTest::newRow("output grid: moving keys") << e << QPoint(0, 0) << "Down C-End S-Home" << QPoint(0, 3) << QRect(0, 3, 4, 1) << false << "";
  QTest::newRow("output grid: typing changes nothing") << e << QPoint(1, 1) << "7 Enter F2 BkSp Esc" << QPoint(1, 1) << one(1, 1) << false << "";
  // clang-format on
}

void GridEditingTest::KeyTable() {
  QFETCH(QString, grid);
  QFETCH(QPoint, start);
  QFETCH(QString, keys);
  QFETCH(QPoint, current);
  QFETCH(QRect, block);
  QFETCH(bool, editing);
  QFETCH(QString, text);

  TStringGrid* target = Grid(grid);
  QVERIFY(target != nullptr);
  target->setFocus(Qt::OtherFocusReason);
  target->MoveTo({start.x(), start.y()});
  PressAll(target, keys);

  QCOMPARE(QPoint(target->Current().Col, target->Current().Row), current);
  QCOMPARE(target->Selection(), block);
  QCOMPARE(target->IsEditing(), editing);
  QCOMPARE(target->Cell(start.x(), start.y()), text);
  if (editing) {
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target->Editor()));
    QCOMPARE(target->Editor()->text(), target->Cell(current.x(), current.y()));
  } else {
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
  }
}

}  // namespace
}  // namespace gauss::testing

QTEST_MAIN(gauss::testing::GridEditingTest)
#include "grid_editing_test.moc"
