// The grids and the focus under real key and mouse events.
#include <cstdint>
#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "test_random.h"
#include "ui_test_fixture.h"
#include "window/application.h"
#include "window/cell_editor.h"
#include "window/kivo_unit.h"

namespace gauss::testing {
namespace {

// A key written as in the tables: "Down", "S-Tab" (Shift), "C-Home"
// (Control), "CS-End", or a single character typed as it is.
void Press(QWidget* target, const QString& token) {
  // Names that stand for a key of their own. A one-character name never reaches this table, since
  // it is typed as a character; a blank has to be written "Space" in a PressAll list, which splits
  // at blanks.
  static const QMap<QString, Qt::Key> kKeys = {
      {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},      {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right},  {"Home", Qt::Key_Home},      {"End", Qt::Key_End},
      {"PgUp", Qt::Key_PageUp},  {"PgDn", Qt::Key_PageDown},  {"Tab", Qt::Key_Tab},
      {"Enter", Qt::Key_Return}, {"F2", Qt::Key_F2},          {"Esc", Qt::Key_Escape},
      {"Del", Qt::Key_Delete},   {"BkSp", Qt::Key_Backspace}, {"Space", Qt::Key_Space},
  };
  Qt::KeyboardModifiers modifiers;
  QString name = token;
  // The dash splits modifiers from the name only when something stands before it, so the token "-"
  // stays a typed minus. "CS-End" has its dash at 2: the prefix "CS" gives Shift and Control, and
  // the name is "End".
  const qsizetype dash = token.indexOf('-');
  if (token.size() > 1 && dash > 0) {
    const QString prefix = token.left(dash);
    if (prefix.contains('S')) modifiers |= Qt::ShiftModifier;
    if (prefix.contains('C')) modifiers |= Qt::ControlModifier;
    name = token.mid(dash + 1);
  }
  // The key goes to the widget that has the focus, as a real key would; target only serves when
  // nothing has it. While a cell is being edited that is the cell editor, so callers can go on
  // passing the grid.
  QWidget* receiver = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : target;
  if (name.size() == 1) {
    QTest::keyClick(receiver, name[0].toLatin1(), modifiers);
  } else if (name == "Tab" && modifiers.testFlag(Qt::ShiftModifier)) {
    // Qt reports Shift+Tab as Key_Backtab, so sending Key_Tab with Shift would not be the event a
    // keyboard produces. Ctrl+Tab goes through the table as an ordinary Tab with Control.
    QTest::keyClick(receiver, Qt::Key_Backtab, modifiers);
  } else {
    // A failed QVERIFY2 returns from this function only: the test is marked failed, but the caller
    // goes on with its next key. An empty token ends here as an unknown key too.
    QVERIFY2(kKeys.contains(name), qPrintable("unknown key " + token));
    QTest::keyClick(receiver, kKeys[name], modifiers);
  }
}

// Qt Test has no trace to carry a seed into a failure's message: a random
// test that failed names its seed after the failure.
void NameSeedOnFailure(const TTestRandom& random) {
  // The random tests call this from a scope guard, because a failing QVERIFY2, QCOMPARE or QFAIL
  // returns from the test at once and code at its end would be skipped.
  if (QTest::currentTestFailed()) qWarning("%s", random.Replay().c_str());
}

// Presses the keys of a blank-separated list in turn. The receiver is looked up again for each
// key, so in "F2 5" the 5 goes to the editor that F2 has opened. Runs of blanks and an empty list
// give no token.
void PressAll(QWidget* target, const QString& keys) {
  for (const QString& token : keys.split(' ', Qt::SkipEmptyParts))
    Press(target, token);
}

// Builds and shows the window, waits until it is active, and hands the focus
// to its first control as the desktop would.
std::unique_ptr<TForm1> ShowForm(TSolverVariant variant) {
  auto form = std::make_unique<TForm1>(variant);
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  // A window that does not become active only causes a warning here, and the form is still
  // returned. QApplication::focusWidget() is then likely null, so a failed focus check later in
  // the test may have this as its cause.
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  form->GridMatSoust->setFocus(Qt::ActiveWindowFocusReason);
  return form;
}

// Maps the grid names of the KeyTable rows to the form's grids. An unknown name gives a null
// pointer, which the caller has to check before use.
TStringGrid* GridNamed(const TForm1& form, const QString& name) {
  if (name == "GridMatSoust") return form.GridMatSoust;
  if (name == "GridSlPrStran") return form.GridSlPrStran;
  if (name == "GridElim") return form.GridElim;
  if (name == "GridSlElim") return form.GridSlElim;
  if (name == "GridReseni") return form.GridReseni;
  return nullptr;
}

// Whether text has the form of a number written with the full stop: "0", or
// an optional "-" and then fixed notation (at most 15 digits before the
// separator, a magnitude from 0.0001 on) or scientific notation with an
// exponent of 15 or more or of -5 or less; at most 15 significant digits, no
// trailing zeros after the separator, at most 22 characters.
bool IsWrittenNumberText(const QString& text) {
  // The three branches after "0" are plain numbers from 1 up, fractions below 1, and scientific
  // notation. "0.0001" passes but "0.00001" does not, as it has to be "1E-5"; "1E15" passes but
  // "1E14" and "1E+15" do not. "-0" fails because a sign needs a nonzero digit after it, and
  // "1.50" fails because the fraction must end in 1 to 9.
  static const QRegularExpression kForm(QStringLiteral(
      "^(0|-?([1-9][0-9]{0,14}(\\.[0-9]*[1-9])?|0\\.0{0,3}[1-9]([0-9]*[1-9])?|"
      "[1-9](\\.[0-9]*[1-9])?E(1[5-9]|[2-9][0-9]|[1-9][0-9]{2}|-[5-9]|-[1-9][0-9]{1,2})))$"));
  // 22 characters is the longest text the other limits allow with a three-digit negative exponent:
  // "-1.23456789012345E-100" has a sign, one digit, the point, 14 digits and 5 characters of
  // exponent.
  if (text.size() > 22 || !kForm.match(text).hasMatch()) return false;
  // The pattern bounds the digits before the point but not those after it, so the significant
  // digits are counted here from the mantissa alone, without sign and point.
  QString digits = text.section(QLatin1Char('E'), 0, 0);
  digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
  // Zeros at either end only place the decimal point. "-0.0012" becomes "00012" and then "12", two
  // significant digits; "1200" gives two as well. "0" is emptied by this loop and passes with
  // none.
  while (digits.startsWith(QLatin1Char('0')))
    digits.remove(0, 1);
  while (digits.endsWith(QLatin1Char('0')))
    digits.chop(1);
  // This refuses a text such as "123456789012345.6", which fits the pattern and the length but has
  // 16 significant digits.
  return digits.size() <= 15;
}

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot before it. Each test, and each row of a table, builds its own form, so no edit
// carries over to the next one. The tests drive the form with simulated keys and clicks and then
// read the grids' cells, current cell, marked block and editor as well as the focus.
class GridEditingTest : public TUiTestFixture {
  Q_OBJECT

 private slots:

  void KeyTable_data();
  void KeyTable();
  void FocusNeverLeavesTheFirstGridByKeys();
  void FocusBetweenControls_data();
  void FocusBetweenControls();
  void EnterAndSpaceClickOnlyAFocusedButton();
  void ClickOnSolveEndsTheEditAndReadsTheTypedText();
  void SwitchingToAnotherProgramAndBackKeepsTheEdit();
  void MouseInInputGrids();
  void MouseInOutputGrids();
  void CellsTakeAnyText();
  void PasteInEditors();
  void RandomTypingMatchesAModel();
  void RandomEventsAnywhereBreakNothing();
};

void GridEditingTest::KeyTable_data() {
  QTest::addColumn<QString>("grid");  // where the focus starts
  QTest::addColumn<QPoint>("start");  // current cell at the start
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QPoint>("current");  // current cell afterwards
  QTest::addColumn<QRect>("block");     // marked block afterwards, in cells
  QTest::addColumn<bool>("editing");
  QTest::addColumn<QString>("text");  // text of the start cell afterwards

  // The expected texts rest on the example that a new form shows: the first row of GridMatSoust is
  // -1, 1, 3, 2. If the example changes, these rows change with it.
  const QString m = "GridMatSoust";
  const QString r = "GridSlPrStran";
  const QString e = "GridElim";
  // Points and rectangles count in cells, column first: x is the column and y the row, and one()
  // is the block of a single cell.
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
  // The grids have four rows, and the page keys reach the last or first row in one press, here
  // from row 1 to row 3.
  QTest::newRow("PgDn") << m << QPoint(1, 1) << "PgDn" << QPoint(1, 3) << one(1, 3) << false << "2";
  QTest::newRow("PgUp") << m << QPoint(1, 2) << "PgUp" << QPoint(1, 0) << one(1, 0) << false << "3";
  QTest::newRow("Ctrl+PgDn") << m << QPoint(3, 0) << "C-PgDn" << QPoint(3, 3) << one(3, 3) << false << "2";
  // The start cell stays as the fixed corner while the current cell moves: from (1, 1) down and
  // right to (2, 2) marks two columns by two rows.
  QTest::newRow("Shift stretches the block") << m << QPoint(1, 1) << "S-Down S-Right" << QPoint(2, 2) << QRect(1, 1, 2, 2) << false << "2";
  QTest::newRow("Shift+Ctrl+End stretches") << m << QPoint(1, 1) << "CS-End" << QPoint(3, 3) << QRect(1, 1, 3, 3) << false << "2";
  // The shifted keys mark the block from (0, 0) to (1, 1); the plain Up then moves to (1, 0) and
  // leaves that cell alone marked.
  QTest::newRow("a plain move collapses the block") << m << QPoint(0, 0) << "S-Right S-Down Up" << QPoint(1, 0) << one(1, 0) << false << "-1";
  QTest::newRow("a move that stops at the edge keeps the block") << m << QPoint(0, 1) << "S-Right Up Up" << QPoint(1, 0) << one(1, 0) << false << "3";
  QTest::newRow("Tab along the row") << m << QPoint(0, 0) << "Tab" << QPoint(1, 0) << one(1, 0) << false << "-1";
  QTest::newRow("Tab to the next row") << m << QPoint(3, 0) << "Tab" << QPoint(0, 1) << one(0, 1) << false << "2";
  QTest::newRow("Tab wraps to the first cell") << m << QPoint(3, 3) << "Tab" << QPoint(0, 0) << one(0, 0) << false << "3";
  QTest::newRow("Shift+Tab wraps back") << m << QPoint(0, 0) << "S-Tab" << QPoint(3, 3) << one(3, 3) << false << "-1";
  // Tab counts from the current cell, not from the block's first corner: S-Down makes (0, 1)
  // current, so Tab goes to (1, 1).
  QTest::newRow("Tab collapses the block") << m << QPoint(0, 0) << "S-Down Tab" << QPoint(1, 1) << one(1, 1) << false << "-1";
  QTest::newRow("Ctrl+Tab does nothing") << m << QPoint(1, 0) << "C-Tab" << QPoint(1, 0) << one(1, 0) << false << "1";
  // With a single column the next cell in reading order is the one below, so the same Tab rule
  // moves down here.
  QTest::newRow("Tab in the right sides moves down") << r << QPoint(0, 1) << "Tab" << QPoint(0, 2) << one(0, 2) << false << "0";
  QTest::newRow("Tab from the last right side") << r << QPoint(0, 3) << "Tab" << QPoint(0, 0) << one(0, 0) << false << "15";
  QTest::newRow("Enter starts editing") << m << QPoint(0, 0) << "Enter" << QPoint(0, 0) << one(0, 0) << true << "-1";
  QTest::newRow("Enter twice keeps the text") << m << QPoint(0, 0) << "Enter Enter" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("a character replaces the text") << m << QPoint(0, 0) << "7" << QPoint(0, 0) << one(0, 0) << true << "7";
  QTest::newRow("F2 keeps the text, caret at its end") << m << QPoint(0, 0) << "F2 5" << QPoint(0, 0) << one(0, 0) << true << "-15";
  QTest::newRow("Enter selects the whole text") << m << QPoint(0, 0) << "Enter 4" << QPoint(0, 0) << one(0, 0) << true << "4";
  // Enter selects the whole "-1", and typing 2 then would leave "2". F2 drops the selection and
  // puts the caret at the end, which gives "-12".
  QTest::newRow("F2 while editing removes the selection") << m << QPoint(0, 0) << "Enter F2 2" << QPoint(0, 0) << one(0, 0) << true << "-12";
  QTest::newRow("Space is a character") << m << QPoint(0, 0) << "Space" << QPoint(0, 0) << one(0, 0) << true << " ";
  QTest::newRow("Backspace empties the cell") << m << QPoint(0, 0) << "BkSp" << QPoint(0, 0) << one(0, 0) << true << "";
  QTest::newRow("Backspace while editing") << m << QPoint(0, 0) << "F2 BkSp" << QPoint(0, 0) << one(0, 0) << true << "-";
  QTest::newRow("Delete while browsing does nothing") << m << QPoint(0, 0) << "Del" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("Delete while editing") << m << QPoint(0, 0) << "F2 Home Del" << QPoint(0, 0) << one(0, 0) << true << "1";
  QTest::newRow("Escape while browsing does nothing") << m << QPoint(0, 0) << "Esc" << QPoint(0, 0) << one(0, 0) << false << "-1";
  QTest::newRow("Escape keeps the typed text and the editor") << m << QPoint(0, 0) << "7 8 Esc" << QPoint(0, 0) << one(0, 0) << true << "78";
  // The cell holds "2", so the caret has only two places. Had C-Home or C-Right acted on the grid,
  // the current cell would have changed; as it is, C-Right returns the caret behind the 2, and 9
  // makes "29".
  QTest::newRow("caret keys stay in the editor") << m << QPoint(1, 1) << "F2 Left Left Home End C-Home C-Right 9" << QPoint(1, 1) << one(1, 1) << true << "29";
  QTest::newRow("Home then a character while editing") << m << QPoint(0, 0) << "F2 Home 9" << QPoint(0, 0) << one(0, 0) << true << "9-1";
  // A move that cannot leave the cell does not end the edit: the 3 typed after Up still lands
  // behind "-1".
  QTest::newRow("Up in the first row keeps editing") << m << QPoint(0, 0) << "F2 Up 3" << QPoint(0, 0) << one(0, 0) << true << "-13";
  // The text is checked in the start cell, so this row also shows that what was typed stays in the
  // cell when a move ends the edit.
  QTest::newRow("Down while editing ends the edit") << m << QPoint(0, 0) << "F2 5 Down" << QPoint(0, 1) << one(0, 1) << false << "-15";
  QTest::newRow("Shift+Down while editing stretches") << m << QPoint(0, 0) << "F2 S-Down" << QPoint(0, 1) << QRect(0, 0, 1, 2) << false << "-1";
  QTest::newRow("PgDn while editing ends the edit") << m << QPoint(2, 0) << "7 PgDn" << QPoint(2, 3) << one(2, 3) << false << "7";
  QTest::newRow("PgUp in the first row keeps editing") << m << QPoint(2, 0) << "7 PgUp" << QPoint(2, 0) << one(2, 0) << true << "7";
  QTest::newRow("Tab while editing ends the edit") << m << QPoint(0, 0) << "7 Tab" << QPoint(1, 0) << one(1, 0) << false << "7";
  QTest::newRow("Shift+Tab while editing") << m << QPoint(1, 0) << "7 S-Tab" << QPoint(0, 0) << one(0, 0) << false << "7";
  QTest::newRow("Ctrl+Tab while editing does nothing") << m << QPoint(1, 0) << "7 C-Tab" << QPoint(1, 0) << one(1, 0) << true << "7";
  // Down and C-End reach (3, 3), which becomes the fixed corner, and S-Home then marks the whole
  // last row back to column 0. The text is empty because nothing has been solved yet.
  QTest::newRow("output grid: moving keys") << e << QPoint(0, 0) << "Down C-End S-Home" << QPoint(0, 3) << QRect(0, 3, 4, 1) << false << "";
  QTest::newRow("output grid: typing changes nothing") << e << QPoint(1, 1) << "7 Enter F2 BkSp Esc" << QPoint(1, 1) << one(1, 1) << false << "";
  // clang-format on
}

void GridEditingTest::KeyTable() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  QFETCH(QString, grid);
  QFETCH(QPoint, start);
  QFETCH(QString, keys);
  QFETCH(QPoint, current);
  QFETCH(QRect, block);
  QFETCH(bool, editing);
  QFETCH(QString, text);

  TStringGrid* target = GridNamed(*form, grid);
  QVERIFY(target != nullptr);
  target->setFocus(Qt::OtherFocusReason);
  // Each row starts from a chosen cell in browsing mode; the focus is already on the grid, so the
  // first key goes there.
  target->MoveTo({start.x(), start.y()});
  PressAll(target, keys);

  QCOMPARE(QPoint(target->Current().Col, target->Current().Row), current);
  QCOMPARE(target->Selection(), block);
  QCOMPARE(target->IsEditing(), editing);
  // This reads the start cell even when the keys have moved on; the rows that leave the cell
  // depend on that to check the typed text.
  QCOMPARE(target->Cell(start.x(), start.y()), text);
  if (editing) {
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target->Editor()));
    // The cell follows the editor while the typing is still going on, so both must hold the same
    // text before the edit ends.
    QCOMPARE(target->Editor()->text(), target->Cell(current.x(), current.y()));
  } else {
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
  }
}

void GridEditingTest::FocusNeverLeavesTheFirstGridByKeys() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridMatSoust;
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
  const QString keys =
      "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab S-Tab S-Tab S-Tab "
      "Up Up Up Up Down Down Down Down Down Left Left Left Left Right Right Right Right Right "
      "Enter Enter F2 Tab Esc Enter S-Tab Esc Esc PgDn PgUp C-End C-Home C-Tab Enter Tab Tab";
  // The list is split without skipping empty parts, so a doubled blank in it would reach Press as
  // an empty token and fail there. The Tabs at its start outnumber the grid's 16 cells, so they
  // pass the wrap from the last cell to the first.
  for (const QString& key : keys.split(' ')) {
    Press(grid, key);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == grid || focus == grid->Editor(), qPrintable("focus left after " + key));
  }
  // Solving fills this grid, so an empty cell shows that none of the Enter presses set off
  // Button1.
  QVERIFY(form->GridElim->Cell(0, 0).isEmpty());
}

void GridEditingTest::FocusBetweenControls_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("to");
  // Unlike the input grids, which keep Tab for moving between cells, the output grids let it go on
  // to the next control. The rows together follow the order GridMatSoust, GridSlPrStran, GridElim,
  // GridSlElim, GridReseni, Button1, Button2, EditDeterm and back to the start.
  QTest::newRow("Tab from GridElim") << "GridElim"
                                     << "Tab"
                                     << "GridSlElim";
  QTest::newRow("Tab from GridReseni") << "GridReseni"
                                       << "Tab"
                                       << "Button1";
  QTest::newRow("Shift+Tab from GridElim") << "GridElim"
                                           << "S-Tab"
                                           << "GridSlPrStran";
  QTest::newRow("Tab from EditDeterm wraps") << "EditDeterm"
                                             << "Tab"
                                             << "GridMatSoust";
  QTest::newRow("Shift+Tab from Button1") << "Button1"
                                          << "S-Tab"
                                          << "GridReseni";
  QTest::newRow("Tab through the buttons") << "Button1"
                                           << "Tab Tab"
                                           << "EditDeterm";
  QTest::newRow("Right on a button") << "Button1"
                                     << "Right"
                                     << "Button2";
  QTest::newRow("Down on a button") << "Button1"
                                    << "Down"
                                    << "Button2";
  // On a button the arrows walk the same order as Tab and S-Tab, so Left from Button1 leaves the
  // buttons for the grid before it.
  QTest::newRow("Left on a button") << "Button1"
                                    << "Left"
                                    << "GridReseni";
  QTest::newRow("Up on a button") << "Button2"
                                  << "Up"
                                  << "Button1";
  QTest::newRow("Right from Konec") << "Button2"
                                    << "Right"
                                    << "EditDeterm";
  QTest::newRow("arrows stay in an output grid") << "GridReseni"
                                                 << "Right Down Left Up"
                                                 << "GridReseni";
  QTest::newRow("arrows stay in EditDeterm") << "EditDeterm"
                                             << "Left Right Up Down"
                                             << "EditDeterm";
}

void GridEditingTest::FocusBetweenControls() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  QFETCH(QString, from);
  QFETCH(QString, keys);
  QFETCH(QString, to);
  // A name that is missing here yields a null pointer from the map, so each name used in the from
  // and to columns needs an entry.
  const QMap<QString, QWidget*> controls = {
      {"GridMatSoust", form->GridMatSoust}, {"GridSlPrStran", form->GridSlPrStran},
      {"GridElim", form->GridElim},         {"GridSlElim", form->GridSlElim},
      {"GridReseni", form->GridReseni},     {"Button1", form->Button1},
      {"Button2", form->Button2},           {"EditDeterm", form->EditDeterm},
  };
  // Several rows pass through or end at Button2; the spy checks that gaining the focus or getting
  // an arrow key does not click it.
  QSignalSpy konec(form->Button2, &QPushButton::clicked);
  controls[from]->setFocus(Qt::OtherFocusReason);
  PressAll(controls[from], keys);
  QCOMPARE(QApplication::focusWidget(), controls[to]);
  QCOMPARE(konec.count(), 0);
}

void GridEditingTest::EnterAndSpaceClickOnlyAFocusedButton() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  QSignalSpy konec(form->Button2, &QPushButton::clicked);
  // Enter in a grid or in the determinant box, and Escape anywhere, click
  // nothing: neither button is a default or cancel button.
  for (QWidget* control :
       {static_cast<QWidget*>(form->GridElim), static_cast<QWidget*>(form->EditDeterm),
        static_cast<QWidget*>(form->GridMatSoust)}) {
    control->setFocus(Qt::OtherFocusReason);
    // In GridMatSoust the first Enter opens the editor, Esc leaves it open and the second Enter
    // closes it, so the text is unchanged. In the other two controls these keys have nothing to
    // edit.
    PressAll(control, "Esc Enter Esc Enter Esc");
  }
  QVERIFY(form->GridElim->Cell(0, 0).isEmpty());
  QCOMPARE(konec.count(), 0);

  form->Button1->setFocus(Qt::TabFocusReason);
  Press(form->Button1, "Enter");
  QCOMPARE(form->GridElim->Cell(1, 1), QString("5"));
  QCOMPARE(form->EditDeterm->text(), QString("125"));
  // The box is emptied so that the second "125" can only come from the solve that Space starts,
  // not from the one before.
  form->EditDeterm->clear();
  form->Button1->setFocus(Qt::TabFocusReason);
  Press(form->Button1, "Space");
  QCOMPARE(form->EditDeterm->text(), QString("125"));
  form->Button1->setFocus(Qt::TabFocusReason);
  PressAll(form->Button1, "Esc");
  QCOMPARE(konec.count(), 0);
}

void GridEditingTest::ClickOnSolveEndsTheEditAndReadsTheTypedText() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridMatSoust;
  PressAll(grid, "F2 5");
  QVERIFY(grid->IsEditing());
  // The click moves the focus to the button, which ends the edit, and the solve then has to work
  // with "-15" and not with the example's "-1".
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QVERIFY(!grid->IsEditing());
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Button1));
  QCOMPARE(grid->Cell(0, 0), QString("-15"));
  // Row 1 of the eliminated system is row 1 as typed.
  QCOMPARE(form->GridElim->Cell(0, 0), QString("-15"));
  QVERIFY(!form->EditDeterm->text().isEmpty());
}

void GridEditingTest::SwitchingToAnotherProgramAndBackKeepsTheEdit() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridMatSoust;
  PressAll(grid, "Right F2 7");
  QVERIFY(grid->IsEditing());
  // Another program's window takes the activation, and gives it back.
  QWidget other;
  other.setWindowTitle(QStringLiteral("another program"));
  other.show();
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  QVERIFY(QTest::qWaitForWindowActive(&other));
  QVERIFY(!form->isActiveWindow());
  // The editor has lost the focus to another window, not to another control of the form. Only the
  // second ends an edit, as the click on Button1 does in the test above.
  QVERIFY(grid->IsEditing());
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  QVERIFY(grid->IsEditing());
  // The typing goes on in the same edit: "1" + "7" + "3" (F2 put the caret at
  // the end of the example's "1").
  PressAll(grid, "3 Enter");
  QVERIFY(!grid->IsEditing());
  QCOMPARE(grid->Cell(1, 0), QString("173"));
}

void GridEditingTest::MouseInInputGrids() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridMatSoust;
  // The rectangle of a cell is in the grid's own coordinates, the ones the simulated mouse events
  // take.
  const auto centre = [grid](int col, int row) { return grid->CellRect(col, row).center(); };
  // Another cell: it becomes current; Shift makes no block here.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(2, 1));
  QCOMPARE(grid->Current(), (TGridCoord{2, 1}));
  QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, centre(3, 3));
  QCOMPARE(grid->Current(), (TGridCoord{3, 3}));
  QCOMPARE(grid->Selection(), QRect(3, 3, 1, 1));
  // Dragging marks nothing either.
  QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, centre(0, 0));
  QTest::mouseMove(grid, centre(2, 2));
  QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, centre(2, 2));
  // The press alone chose the cell: (0, 0) became current and the drag to (2, 2) did not stretch
  // the block. The next click therefore falls on the current cell and opens the editor.
  QCOMPARE(grid->Selection(), QRect(0, 0, 1, 1));
  QVERIFY(!grid->IsEditing());
  // The current cell: editing with the whole text selected.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(0, 0));
  QVERIFY(grid->IsEditing());
  QCOMPARE(grid->Editor()->selectedText(), QString("-1"));
  Press(grid, "8");
  // Because the click selected all of "-1", one typed character replaces it; with a bare caret the
  // 8 would have joined the old text.
  QCOMPARE(grid->Cell(0, 0), QString("8"));
  // A click on another cell ends the edit; the text stays.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(1, 0));
  QVERIFY(!grid->IsEditing());
  QCOMPARE(grid->Current(), (TGridCoord{1, 0}));
  QCOMPARE(grid->Cell(0, 0), QString("8"));
  // A click into the other input grid ends the edit there too.
  Press(grid, "F2");
  QTest::mouseClick(form->GridSlPrStran, Qt::LeftButton, Qt::NoModifier,
                    form->GridSlPrStran->CellRect(0, 2).center());
  QVERIFY(!grid->IsEditing());
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->GridSlPrStran));
  QCOMPARE(form->GridSlPrStran->Current(), (TGridCoord{0, 2}));
  // The second press of a double click does nothing of its own: it does not
  // start editing the cell that the first made current.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(3, 2));
  QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, centre(3, 2));
  QCOMPARE(grid->Current(), (TGridCoord{3, 2}));
  QVERIFY(!grid->IsEditing());
}

void GridEditingTest::MouseInOutputGrids() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridElim;
  const auto centre = [grid](int col, int row) { return grid->CellRect(col, row).center(); };
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
  QCOMPARE(grid->Current(), (TGridCoord{1, 1}));
  QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, centre(3, 2));
  // The rectangle gives a size, not a second corner: columns 1 to 3 and rows 1 to 2 are 3 by 2
  // cells.
  QCOMPARE(grid->Selection(), QRect(1, 1, 3, 2));
  QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, centre(2, 3));
  QTest::mouseMove(grid, centre(0, 1));
  QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, centre(0, 1));
  QCOMPARE(grid->Current(), (TGridCoord{0, 1}));
  // A drag up and to the left gives a block with its corners put in order: from (2, 3) to (0, 1)
  // it covers columns 0 to 2 and rows 1 to 3, while the current cell is the one where the drag
  // ended.
  QCOMPARE(grid->Selection(), QRect(0, 1, 3, 3));
  QVERIFY(grid->Editor() == nullptr);
}

void GridEditingTest::CellsTakeAnyText() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TStringGrid* grid = form->GridSlPrStran;
  grid->setFocus(Qt::OtherFocusReason);
  const QString typed = "--1 e,5 abc";
  PressAll(grid, "F2");
  // The text contains blanks, at which PressAll would split it, so it is typed straight into the
  // editor that F2 has opened. The caret stands behind the example's "10".
  QTest::keyClicks(QApplication::focusWidget(), typed);
  QCOMPARE(grid->Cell(0, 0), "10" + typed);
  // The editor and the determinant box take the toolkit's limit of a
  // single-line field, 32767 characters, and nothing else: typing and
  // pasting beyond it keep the first 32767.
  const QString longText(40000, QChar('9'));
  // The cell already holds 13 characters, "10" and the 11 typed ones, so the first 32754 nines
  // still fit and the rest is dropped.
  grid->Editor()->insert(longText);
  QCOMPARE(grid->Cell(0, 0), ("10" + typed + longText).left(32767));
  PressAll(grid, "Enter");
  QCOMPARE(grid->Cell(0, 0), ("10" + typed + longText).left(32767));
  form->EditDeterm->setFocus(Qt::OtherFocusReason);
  form->EditDeterm->insert(longText);
  QCOMPARE(form->EditDeterm->text(), longText.left(32767));
  // A cell that holds more than that already loses nothing when edited; the
  // editor is full.
  grid->SetCell(0, 1, longText);
  // The cell below now holds 40000 characters, put there by the program and not typed. The limit
  // stops further input but does not cut what is there: "12" has no effect, while Backspace takes
  // off one character and leaves 39999, still above the limit.
  grid->setFocus(Qt::OtherFocusReason);
  PressAll(grid, "Down F2");
  QTest::keyClicks(QApplication::focusWidget(), "12");
  QCOMPARE(grid->Cell(0, 1), longText);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QCOMPARE(grid->Cell(0, 1), longText.left(39999));
  PressAll(grid, "Enter");
}

// Ctrl+V of a million characters (mixed scripts) replaces the selection with
// as much of the clipboard as the field takes, in the cell editor and in the
// determinant box; a short paste goes where the caret is.
void GridEditingTest::PasteInEditors() {
  const auto form = ShowForm(TSolverVariant::svTernova);
  TStringGrid* grid = form->GridMatSoust;
  // Each character here is a single UTF-16 unit, so cutting the text at 32767 units cannot split
  // one in half.
  const QString piece = QStringLiteral("7,5 Řešení 中文 مرحبا ");
  // The division rounds down, so one more repeat makes sure of at least a million units before the
  // cut to exactly that many.
  const QString million = piece.repeated(1'000'000 / piece.size() + 1).left(1'000'000);
  QGuiApplication::clipboard()->setText(million);
  grid->setFocus(Qt::OtherFocusReason);
  PressAll(grid, "Enter");  // the whole "-1" selected
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(grid->Cell(0, 0), million.left(32767));
  QCOMPARE(grid->Editor()->text(), million.left(32767));
  // Enter closes the edit of the first cell; without it Right would only move the caret inside the
  // long pasted text.
  PressAll(grid, "Enter Right F2");  // "1", caret at the end
  QGuiApplication::clipboard()->setText(QStringLiteral("e5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(grid->Cell(1, 0), QStringLiteral("1e5"));
  PressAll(grid, "Enter");
  QGuiApplication::clipboard()->setText(million);
  form->EditDeterm->setFocus(Qt::TabFocusReason);
  form->EditDeterm->setText(QStringLiteral("125"));
  form->EditDeterm->selectAll();
  // The old "125" is selected as a whole, so the paste has the full 32767 characters to fill and
  // nothing of the old text may remain.
  QTest::keyClick(form->EditDeterm, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(form->EditDeterm->text(), million.left(32767));
}

// The typing model: the text of each cell of the two input grids, the
// current cell of each, which grid has the focus, and, while editing, the
// editor's caret and selection.
struct TTypingModel {
  // The state of one grid, whose Cells are indexed by row first, the reverse of the grid's
  // Cell(col, row). Caret and Anchor count only while Editing is true; they keep old values
  // afterwards, and StartEditing sets both anew.
  struct TGridState {
    explicit TGridState(int columns) : Cols(columns) {}
    int Cols;
    QString Cells[4][4];
    int Col = 0;
    int Row = 0;
    bool Editing = false;
    int Caret = 0;
    int Anchor = 0;  // selection from anchor to caret
    // A reference into Cells, so an edit changes the cell at once, as it does in the real grid;
    // there is no separate editor text to be committed or thrown away.
    QString& Text() { return Cells[Row][Col]; }
  };
  // Index 0 is the four-column grid and 1 the single-column one. The test's grids array and the
  // number given to Click must keep this order.
  TGridState Grids[2] = {TGridState(4), TGridState(1)};
  int Focus = 0;

  TGridState& G() { return Grids[Focus]; }
  // The caret goes to the end of the text in both cases; only the anchor differs. On "-1" it is 0
  // after Enter, so both characters are selected, and 2 after F2, so none is.
  void StartEditing(bool selectAll) {
    G().Editing = true;
    G().Caret = static_cast<int>(G().Text().size());
    G().Anchor = selectAll ? 0 : G().Caret;
  }
  // Replaces what lies between anchor and caret, in whichever order they stand, and leaves a bare
  // caret behind the new text. With "-1" fully selected, "7" gives "7" and caret 1. With anchor
  // and caret equal nothing is removed and the text is inserted there.
  void ReplaceSelection(const QString& with) {
    TGridState& g = G();
    const int from = std::min(g.Caret, g.Anchor);
    const int to = std::max(g.Caret, g.Anchor);
    g.Text().replace(from, to - from, with);
    g.Caret = g.Anchor = from + static_cast<int>(with.size());
  }
  void Move(int col, int row) {
    // A move that leads to the same cell must return before the edit is ended: Up in the first row
    // keeps the editor open, as the KeyTable rows expect.
    if (col == G().Col && row == G().Row) return;
    G().Editing = false;
    G().Col = col;
    G().Row = row;
  }
  void Key(const QString& key) {
    TGridState& g = G();
    // Taken before a branch below changes the caret or the anchor, so that Backspace and Delete
    // can tell a marked text from a bare caret.
    const bool selection = g.Caret != g.Anchor;
    if (key == "Enter") {
      if (g.Editing)
        g.Editing = false;
      else
        StartEditing(true);
    } else if (key == "F2") {
      // This also applies while editing: the selection is dropped and the caret goes to the end,
      // but the text stays.
      StartEditing(false);
    } else if (key == "Esc") {
    } else if (key == "Up") {
      Move(g.Col, std::max(g.Row - 1, 0));
    } else if (key == "Down") {
      Move(g.Col, std::min(g.Row + 1, 3));
    } else if (key == "Tab" || key == "S-Tab") {
      const int count = g.Cols * 4;
      // Cells are numbered along the rows and wrap at both ends. With 16 cells, Tab from 15 gives
      // 16 % 16 = 0. S-Tab adds 15 instead of taking away 1, so from 0 it gives 15 and the
      // remainder is never negative.
      const int index = (g.Row * g.Cols + g.Col + (key == "Tab" ? 1 : count - 1)) % count;
      // No check for an unchanged cell is needed as in Move: both grids have more than one cell,
      // so Tab and S-Tab lead to another one every time.
      g.Editing = false;
      g.Col = index % g.Cols;
      g.Row = index / g.Cols;
    } else if (!g.Editing) {
      // While browsing these keys move between cells; the branches further down give the same keys
      // their meaning for the caret. Delete matches none of the lines here and so does nothing.
      if (key == "Left") Move(std::max(g.Col - 1, 0), g.Row);
      if (key == "Right") Move(std::min(g.Col + 1, g.Cols - 1), g.Row);
      if (key == "Home") Move(0, g.Row);
      if (key == "End") Move(g.Cols - 1, g.Row);
      if (key == "BkSp" || key.size() == 1) {
        // The whole text has to be selected before it is replaced. Backspace then leaves an empty
        // cell and a character leaves just itself, both with the editor open.
        StartEditing(true);
        ReplaceSelection(key == "BkSp" ? QString() : key);
      }
    } else if (key == "Left") {
      // A selection is dropped and the caret moves on from where it was.
      g.Caret = g.Anchor = std::max(g.Caret - 1, 0);
    } else if (key == "Right") {
      g.Caret = g.Anchor = std::min(g.Caret + 1, static_cast<int>(g.Text().size()));
    } else if (key == "Home") {
      g.Caret = g.Anchor = 0;
    } else if (key == "End") {
      g.Caret = g.Anchor = static_cast<int>(g.Text().size());
    } else if (key == "BkSp" || key == "Del") {
      // Without a selection, the one character to be removed is selected first, and the shared
      // replacement below deletes it: on "-1" with caret 2 the anchor becomes 1 and "-" remains.
      // At the start of the text for Backspace, or at its end for Delete, nothing is selected and
      // nothing is removed.
      if (!selection && key == "BkSp" && g.Caret > 0) g.Anchor = g.Caret - 1;
      if (!selection && key == "Del" && g.Caret < g.Text().size()) g.Anchor = g.Caret + 1;
      ReplaceSelection({});
    } else {
      // Whatever matched no branch above is inserted as typed text. A named key added to the
      // test's list therefore needs a branch of its own, or its name would end up in the cell.
      ReplaceSelection(key);
    }
  }
  void Click(int grid, int col, int row) {
    // The click gives the grid the focus first, which ends an edit elsewhere;
    // on the current cell it then edits, whether or not the grid had the
    // focus before.
    if (grid != Focus) {
      // The edit has to be ended before Focus changes, because G() means the focused grid and
      // would afterwards be the clicked one.
      G().Editing = false;
      Focus = grid;
    }
    if (col == G().Col && row == G().Row) {
      // If the clicked grid was not focused, its Editing is false here, so a click on its current
      // cell opens the editor with everything selected.
      if (!G().Editing) StartEditing(true);
    } else {
      Move(col, row);
    }
  }
};

void GridEditingTest::RandomTypingMatchesAModel() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TTestRandom random(20261222);
  // Declared after random, the guard runs before random is destroyed, on every way out of the
  // test.
  const auto replay = qScopeGuard([&random] { NameSeedOnFailure(random); });
  TStringGrid* grids[2] = {form->GridMatSoust, form->GridSlPrStran};
  // The model starts in the first grid at cell (0, 0), where ShowForm has put the focus. The loop
  // below copies the starting texts from the grids, so the model needs no knowledge of the
  // example.
  TTypingModel model;
  for (int g = 0; g < 2; ++g)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < model.Grids[g].Cols; ++col)
        model.Grids[g].Cells[row][col] = grids[g]->Cell(col, row);

  const QStringList keys = {"Enter", "F2",  "Esc", "Up",    "Down", "Left", "Right",
                            "Home",  "End", "Tab", "S-Tab", "BkSp", "Del",  "1",
                            "-",     ".",   "e",   " ",     "x"};
  QString history;
  for (int step = 0; step < 4000; ++step) {
    // Three numbers beyond the list mean a click: with 19 keys, 0 to 18 choose a key and 19 to 21
    // a click.
    const auto choice = static_cast<int>(random.Below(static_cast<std::uint64_t>(keys.size()) + 3));
    if (choice < keys.size()) {
      const QString key = keys[choice];
      history += key + " ";
      // The key is sent before the model takes it, so model.Focus still names the grid that had
      // the focus when the key was pressed.
      Press(grids[model.Focus], key);
      model.Key(key);
    } else {
      const auto g = static_cast<int>(random.Below(2));
      const auto col =
          static_cast<int>(random.Below(static_cast<std::uint64_t>(model.Grids[g].Cols)));
      const auto row = static_cast<int>(random.Below(4));
      // A click into the open editor places the caret by pixels, which the
      // model does not follow.
      if (model.Focus == g && model.G().Editing && col == model.G().Col && row == model.G().Row)
        continue;
      history += QString("click%1:%2,%3 ").arg(g).arg(col).arg(row);
      QTest::mouseClick(grids[g], Qt::LeftButton, Qt::NoModifier,
                        grids[g]->CellRect(col, row).center());
      model.Click(g, col, row);
    }
    // Both grids are compared in full after each step, not just the cell in use, so that a change
    // to the wrong cell shows up at the step that made it.
    for (int g = 0; g < 2; ++g) {
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < model.Grids[g].Cols; ++col) {
          if (grids[g]->Cell(col, row) != model.Grids[g].Cells[row][col]) {
            // The two cell texts and the history go in with one call of arg, so a percent sign
            // with a digit in one of them would not be taken for a placeholder.
            QFAIL(qPrintable(QString("step %1: grid %2 cell %3,%4 is '%5', the model says '%6'; "
                                     "last keys: %7")
                                 .arg(step)
                                 .arg(g)
                                 .arg(col)
                                 .arg(row)
                                 .arg(grids[g]->Cell(col, row), model.Grids[g].Cells[row][col],
                                      history.right(200))));
          }
        }
      }
      QVERIFY2(grids[g]->IsEditing() == model.Grids[g].Editing,
               qPrintable(QString("step %1: grid %2 editing %3; last keys: %4")
                              .arg(step)
                              .arg(g)
                              .arg(grids[g]->IsEditing())
                              .arg(history.right(200))));
    }
    // Only the focused grid's current cell is compared; a wrong one in the other grid would show
    // once the focus returns there.
    QCOMPARE(grids[model.Focus]->Current(), (TGridCoord{model.G().Col, model.G().Row}));
  }
}

void GridEditingTest::RandomEventsAnywhereBreakNothing() {
  const auto form = ShowForm(TSolverVariant::svKivoPro);
  TTestRandom random(7041);
  const auto replay = qScopeGuard([&random] { NameSeedOnFailure(random); });
  const QStringList keys = {"Enter", "F2",   "Esc",   "Up",    "Down", "Left", "Right",
                            "Home",  "End",  "Tab",   "S-Tab", "BkSp", "Del",  "PgDn",
                            "C-End", "S-Up", "Space", "1",     "-",    "e",    "x"};
  // Everything but "Konec", which would end the test's program.
  QList<QWidget*> targets = {form->GridMatSoust, form->GridSlPrStran, form->GridElim,
                             form->GridSlElim,   form->GridReseni,    form->Button1,
                             form->EditDeterm};
  for (int step = 0; step < 3000; ++step) {
    if (!random.OneIn(4)) {
      QWidget* focus = QApplication::focusWidget();
      if (focus == form->Button2) focus = form->Button1;
      // Each key step requires that something has the focus, so an event that left the form
      // without any fails here.
      QVERIFY(focus != nullptr);
      Press(focus, keys[static_cast<int>(random.Below(static_cast<std::uint64_t>(keys.size())))]);
    } else {
      QWidget* target =
          targets[static_cast<int>(random.Below(static_cast<std::uint64_t>(targets.size())))];
      // The point may be anywhere inside the control, not just at a cell's centre, so borders and
      // the space beside the cells are hit as well.
      const auto x = static_cast<int>(random.Below(static_cast<std::uint64_t>(target->width())));
      const auto y = static_cast<int>(random.Below(static_cast<std::uint64_t>(target->height())));
      const QPoint point(x, y);
      QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }
    // Tab and the arrow keys can bring the focus to Button2, where the next Enter or Space would
    // click it. Moving the focus away after each step keeps that key from ever reaching it.
    if (QApplication::focusWidget() == form->Button2) form->Button1->setFocus();
  }
  // Whatever the runs showed, every output text is number text as the
  // program writes it, and every message was one of the program's own.
  for (TStringGrid* grid : {form->GridElim, form->GridSlElim, form->GridReseni})
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < grid->ColCount(); ++col)
        QVERIFY2(grid->Cell(col, row).isEmpty() || IsWrittenNumberText(grid->Cell(col, row)),
                 qPrintable(grid->Cell(col, row)));
  // Random typing makes texts that are not numbers, so messages are expected; what is checked is
  // that each has one of these three forms.
  for (const TMessage& message : Presenter().Shown)
    QVERIFY2(message.Text.endsWith(" is not a valid floating point value.") ||
                 message.Text == "Floating point overflow." ||
                 message.Text.startsWith("Format result longer"),
             qPrintable(message.Text));
  Presenter().Shown.clear();
}

}  // namespace
}  // namespace gauss::testing

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
GAUSS_WINDOW_TEST_MAIN(gauss::testing::GridEditingTest)
#include "grid_editing_test.moc"
