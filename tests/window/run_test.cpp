// A press of "Řešit" in both programs: what every output shows and which
// message appears for each way a run can end, and that the window goes on
// working afterwards.
#include <array>

#include <QLineEdit>
#include <QTest>

#include "core/decimal_separator.h"
#include "end_of_run_systems.h"
#include "test_locales.h"
#include "ui_test_fixture.h"
#include "window/kivo_unit.h"

namespace gauss::testing {

// Four equations, each four coefficients and a right side.
using TInput = TSystemTexts;
// Sixteen matrix cells, or the four cells of a one-column grid, row by row.
using TTexts = QStringList;

}  // namespace gauss::testing

// Qt's metatype macro specialises a template in the global scope, so it has to stand outside the
// namespace, which is closed above and reopened below for it. It must also come before the test
// data that carries TInput through addColumn and QFETCH.
Q_DECLARE_METATYPE(gauss::testing::TInput)

namespace gauss::testing {

namespace {

using enum TSolverVariant;

// The triangle the example is reduced to, row by row. The diagonal gives the determinant expected
// below: -1 * 5 * -5 * 5 = 125.
const TTexts kExampleElim = {"-1", "1", "3",  "2", "0", "5", "10", "5",
                             "0",  "0", "-5", "0", "0", "0", "0",  "5"};
// The right sides after the same row operations, one for each row of kExampleElim.
const TTexts kExampleSlElim = {"10", "30", "-10", "15"};
// What back substitution gives from the two lists above, last unknown first: x4 = 15 / 5 = 3, x3 =
// -10 / -5 = 2, x2 = (30 - 10 * 2 - 5 * 3) / 5 = -1, x1 = (10 + 1 - 3 * 2 - 2 * 3) / -1 = 1.
const TTexts kExampleReseni = {"1", "-1", "2", "3"};
// Text that no run produces, so finding it in the determinant box afterwards proves that the run
// did not write there.
const QString kTyped = QStringLiteral("psáno rukou");

// Overwrites all twenty input cells, so nothing of an earlier system is left behind. The texts are
// indexed row first, with the right side at index 4, while SetCell takes the column first;
// swapping the two would enter the transposed matrix.
void Enter(TForm1& form, const TInput& input) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col)
      form.GridMatSoust->SetCell(col, row, QString::fromUtf8(input[row][col]));
    form.GridSlPrStran->SetCell(0, row, QString::fromUtf8(input[row][4]));
  }
}

// Flattens a grid in the order in which the expected lists are written, row by row, so that one
// comparison covers both the texts and the grid's size: a 4 x 4 grid gives 16 entries, a
// one-column grid 4.
TTexts Texts(const TStringGrid& grid) {
  TTexts texts;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      texts << grid.Cell(col, row);
  return texts;
}

const TTexts kEmpty16(16, QString());
const TTexts kEmpty4(4, QString());

}  // namespace

// Drives the real form through its widgets and compares what the user would see. Each slot builds
// its own TForm1, so outputs do not carry over from one test to the next. Several tests press the
// button without entering anything and rely on the form starting with the example, which
// StartState checks.
class RunTest : public TUiTestFixture {
  Q_OBJECT

 private slots:
  void StartState_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::newRow("Kivo_Pro") << svKivoPro;
    QTest::newRow("Ternova") << svTernova;
  }
  void StartState() {
    QFETCH(TSolverVariant, variant);
    TForm1 form(variant);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col)
        QCOMPARE(form.GridMatSoust->Cell(col, row), QString::fromUtf8(kExampleSystem[row][col]));
      QCOMPARE(form.GridSlPrStran->Cell(0, row), QString::fromUtf8(kExampleSystem[row][4]));
    }
    QCOMPARE(Texts(*form.GridElim), kEmpty16);
    QCOMPARE(Texts(*form.GridSlElim), kEmpty4);
    QCOMPARE(Texts(*form.GridReseni), kEmpty4);
    QCOMPARE(form.EditDeterm->text(), QString());
    // Inputs and outputs alike begin with the first cell current and a marked block of one cell;
    // the rectangle holds column, row, width and height, counted in cells.
    for (TStringGrid* grid :
         {form.GridMatSoust, form.GridSlPrStran, form.GridElim, form.GridSlElim, form.GridReseni}) {
      QCOMPARE(grid->Current(), (TGridCoord{0, 0}));
      QCOMPARE(grid->Selection(), QRect(0, 0, 1, 1));
    }
    form.show();
    // Qt reports a focus widget only for the active window, so the check below would see none if
    // it ran before the activation.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.GridMatSoust);
    QCOMPARE(MessageCount(), 0);
  }

  // Every way a run can end. Before the run under test the example has been
  // solved once and the user has typed into the determinant box, so
  // "unchanged" outputs show the example's results and the typed text.
  void RunEnds_data() {
    // The order of the columns is a contract: the values streamed into each row further down must
    // follow it in number and type.
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<TInput>("input");
    QTest::addColumn<TTexts>("elim");
    QTest::addColumn<TTexts>("slElim");
    QTest::addColumn<TTexts>("reseni");
    QTest::addColumn<QString>("determ");
    QTest::addColumn<int>("icon");  // -1: no message
    QTest::addColumn<QString>("message");
    // What a screen reader is told after the run: how it ended, the failing
    // cell named by its grid, row and column (from 1), what was written.
    QTest::addColumn<QString>("announcement");

    const TInput empty = {{{"", "1", "3", "2", "10"},
                           {"3", "2", "1", "-1", "0"},
                           {"2", "3", "-1", "1", "0"},
                           {"1", "-1", "2", "3", "15"}}};
    const TInput abc = {{{"-1", "1", "3", "2", "10"},
                         {"3", "2", "abc", "-1", "0"},
                         {"2", "3", "-1", "1", "0"},
                         {"1", "-1", "2", "3", "15"}}};
    // Column 3 of equation 1 is read before its right side.
    const TInput coefficientFirst = {{{"-1", "1", "3", "p", "q"},
                                      {"3", "2", "1", "-1", "0"},
                                      {"2", "3", "-1", "1", "0"},
                                      {"1", "-1", "2", "3", "15"}}};
    // 1e-400 is smaller than the smallest positive double, about 4.9e-324. Read as zero, it leaves
    // the identity matrix with right sides of 1.
    const TInput tooSmall = {{{"1", "1e-400", "0", "0", "1"},
                              {"0", "1", "0", "0", "1"},
                              {"0", "0", "1", "0", "1"},
                              {"0", "0", "0", "1", "1"}}};

    const TTexts identity = {"1", "0", "0", "0", "0", "1", "0", "0",
                             "0", "0", "1", "0", "0", "0", "0", "1"};
    // The fourth row has vanished, so x4 would have to come from 0 / 0.
    const TTexts lastPivotZeroElim = {"1", "2", "3",  "4",  "0", "-2", "-2", "-4",
                                      "0", "0", "-1", "-1", "0", "0",  "0",  "0"};
    // The last pivot is tiny but not zero. With the right side 1e10 it gives x4 = 1e10 / 1e-300 =
    // 1e310, beyond the largest double of about 1.8e308.
    const TTexts tinyElim = {"1", "0", "0", "0", "0", "1", "0", "0",
                             "0", "0", "1", "0", "0", "0", "0", "1E-300"};
    // Each unknown is a harmless 1E100 / 1E100 = 1, but the product of the diagonal passes 1e300
    // after three factors and overflows at 1e400 with the fourth.
    const TTexts hugeElim = {"1E100", "0", "0",     "0", "0", "1E100", "0", "0",
                             "0",     "0", "1E100", "0", "0", "0",     "0", "1E100"};
    const TTexts ones = {"1", "1", "1", "1"};
    const int error = QMessageBox::Critical;
    const int information = QMessageBox::NoIcon;
    const QString overflow = QStringLiteral("Floating point overflow.");
    const QString stop = QStringLiteral("Neumim resit");
    // This ending and the next begin with a space because they are appended to a finished
    // sentence.
    const QString unchanged = QStringLiteral(" Výsledky se nezměnily.");
    const QString eliminatedOnly =
        QStringLiteral(" Soustava po eliminaci je zapsána, řešení a determinant se nezměnily.");
    const QString noPivot =
        QStringLiteral("Neumím řešit: eliminace nenašla použitelný pivot. Výsledky se nezměnily.");
    const QString lastPivot =
        QStringLiteral("Neumím řešit: poslední pivot nelze použít.") + eliminatedOnly;

    // Both programs go through the same rows. Their expectations differ just in the three rows
    // about pivots, where the message depends on the variant.
    for (TSolverVariant variant : {svKivoPro, svTernova}) {
      const bool ternova = variant == svTernova;
      const QByteArray build = ternova ? "Ternova: " : "Kivo_Pro: ";
      // Prefixes the row's name with the program, which keeps the names distinct across the two
      // passes, and fills the first column. The caller streams the other eight.
      const auto row = [&](const char* name) -> QTestData& {
        return QTest::newRow(build + name) << variant;
      };
      row("complete") << kExampleSystem << kExampleElim << kExampleSlElim << kExampleReseni
                      << QString("125") << -1 << QString()
                      << QString(
                             "Vyřešeno. Řešení: x1 = 1; x2 = -1; x3 = 2; x4 = 3. "
                             "Determinant matice soustavy: 125.");
      // The failing cell is input[0][0]; the announcement counts from 1. The outputs still hold
      // the example's results, so a bad cell stops the run before anything is written.
      row("empty cell") << empty << kExampleElim << kExampleSlElim << kExampleReseni << kTyped
                        << error << QString("'' is not a valid floating point value.")
                        << QString(
                               "Chyba v buňce matice soustavy, řádek 1, sloupec 1: '' is not a "
                               "valid floating point value.") +
                               unchanged;
      row("abc") << abc << kExampleElim << kExampleSlElim << kExampleReseni << kTyped << error
                 << QString("'abc' is not a valid floating point value.")
                 << QString(
                        "Chyba v buňce matice soustavy, řádek 2, sloupec 3: 'abc' is not a "
                        "valid floating point value.") +
                        unchanged;
      // Reading goes equation by equation, the coefficients and then the right side, so this error
      // is reported ahead of anything in equation 2. The right sides form a one-column grid, hence
      // column 1.
      row("right side of equation 1 before equation 2")
          << kBadRightSideFirst << kExampleElim << kExampleSlElim << kExampleReseni << kTyped
          << error << QString("'x' is not a valid floating point value.")
          << QString(
                 "Chyba v buňce pravé strany, řádek 1, sloupec 1: 'x' is not a valid "
                 "floating point value.") +
                 unchanged;
      // Both 'p' and 'q' are bad, but the run stops at the first. Index 3 is announced as column
      // 4.
      row("column 3 before the right side")
          << coefficientFirst << kExampleElim << kExampleSlElim << kExampleReseni << kTyped << error
          << QString("'p' is not a valid floating point value.")
          << QString(
                 "Chyba v buňce matice soustavy, řádek 1, sloupec 4: 'p' is not a valid "
                 "floating point value.") +
                 unchanged;
      // Here the message is the overflow text without the cell's content; the announcement still
      // says which cell it was.
      row("value beyond a double")
          << kOverflowAtInput << kExampleElim << kExampleSlElim << kExampleReseni << kTyped << error
          << overflow
          << QString(
                 "Chyba v buňce matice soustavy, řádek 3, sloupec 3: Floating point overflow.") +
                 unchanged;
      row("value below a double reads as zero")
          << tooSmall << identity << ones << ones << QString("1") << -1 << QString()
          << QString(
                 "Vyřešeno. Řešení: x1 = 1; x2 = 1; x3 = 1; x4 = 1. "
                 "Determinant matice soustavy: 1.");
      // Kivo_Pro shows no message at all here, so the announcement is the one sign that the run
      // failed. The elimination grids keep the example's values too, unlike with an unusable last
      // pivot.
      row("no usable pivot") << kNoPivotInColumnTwo << kExampleElim << kExampleSlElim
                             << kExampleReseni << kTyped << (ternova ? information : -1)
                             << (ternova ? stop : QString()) << noPivot;
      // The elimination itself succeeded, so its two grids show the new system while the solution
      // and the determinant stay from before. Someone changing the order of the writes would break
      // this mix.
      row("last pivot exactly zero")
          << kZeroLastPivot << lastPivotZeroElim << TTexts{"10", "-8", "-2", "0"} << kExampleReseni
          << kTyped << (ternova ? information : -1) << (ternova ? stop : QString()) << lastPivot;
      // The programs part ways here: Ternova rejects the pivot as it does an exact zero, whereas
      // Kivo_Pro divides by it and reports the overflow from back substitution. Both have written
      // the eliminated system by then.
      row("negligible last pivot")
          << kTinyLastPivot << tinyElim << TTexts{"1", "1", "1", "10000000000"} << kExampleReseni
          << kTyped << (ternova ? information : error) << (ternova ? stop : overflow)
          << (ternova ? lastPivot
                      : QString("Chyba při zpětném dosazení: Floating point overflow.") +
                            eliminatedOnly);
      // The solution is written before the determinant is computed, so the four ones appear
      // although the run ends in an error, and the typed text stays in the box.
      row("determinant overflows")
          << kOverflowInDeterminant << hugeElim << TTexts{"1E100", "1E100", "1E100", "1E100"}
          << ones << kTyped << error << overflow
          << QString(
                 "Chyba při výpočtu determinantu: Floating point overflow. Soustava po "
                 "eliminaci je zapsána, řešení: x1 = 1; x2 = 1; x3 = 1; x4 = 1; determinant "
                 "se nezměnil.");
      // An overflow during the elimination leaves even the elimination grids untouched: a
      // half-reduced matrix is not shown.
      row("elimination overflows")
          << kOverflowInElimination << kExampleElim << kExampleSlElim << kExampleReseni << kTyped
          << error << overflow
          << QString("Chyba při eliminaci: Floating point overflow.") + unchanged;
    }
  }
  void RunEnds() {
    QFETCH(TSolverVariant, variant);
    QFETCH(TInput, input);
    QFETCH(TTexts, elim);
    QFETCH(TTexts, slElim);
    QFETCH(TTexts, reseni);
    QFETCH(QString, determ);
    QFETCH(int, icon);
    QFETCH(QString, message);
    QFETCH(QString, announcement);

    TForm1 form(variant);
    // Solves the example the form starts with, so that the outputs hold known results. On a fresh
    // form, "unchanged" could not be told from "cleared".
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(MessageCount(), 0);
    // Must follow the first solve, which writes 125 into this box and would replace the typed
    // text.
    form.EditDeterm->setText(kTyped);

    Enter(form, input);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(Texts(*form.GridElim), elim);
    QCOMPARE(Texts(*form.GridSlElim), slElim);
    QCOMPARE(Texts(*form.GridReseni), reseni);
    QCOMPARE(form.EditDeterm->text(), determ);
    // A negative icon stands for no message. The value cannot clash with a real one, since
    // QMessageBox::NoIcon is 0 and is itself expected for Ternova's refusals.
    if (icon < 0) {
      QCOMPARE(MessageCount(), 0);
    } else {
      QCOMPARE(MessageCount(), 1);
      // Taking the message also clears the way for the count of 0 expected after the last solve
      // below.
      const TMessage shown = TakeMessage();
      QCOMPARE(shown.Caption, TApplication::Instance()->Title());
      QCOMPARE(int(shown.Icon), icon);
      QCOMPARE(shown.Text, message);
    }
    // Checked outside the branch above, because a run that shows no message is announced as well.
    QCOMPARE(form.RunAnnouncer().Text(), announcement);
    // A run never changes what the user entered.
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col)
        QCOMPARE(form.GridMatSoust->Cell(col, row), QString::fromUtf8(input[row][col]));
      QCOMPARE(form.GridSlPrStran->Cell(0, row), QString::fromUtf8(input[row][4]));
    }

    // The window goes on working: the example solves as it did at first.
    Enter(form, kExampleSystem);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(MessageCount(), 0);
    QCOMPARE(Texts(*form.GridElim), kExampleElim);
    QCOMPARE(Texts(*form.GridSlElim), kExampleSlElim);
    QCOMPARE(Texts(*form.GridReseni), kExampleReseni);
    QCOMPARE(form.EditDeterm->text(), QStringLiteral("125"));
  }

  // A bad cell on a window that has never solved leaves every output empty.
  void ErrorBeforeAnyRun() {
    TForm1 form(svKivoPro);
    // The fourth right side is the last of the twenty values to be read; the other nineteen are
    // the example's and valid. Empty outputs therefore show that nothing is written until the
    // whole input has been read. The text also shows that a number followed by other characters is
    // refused as a whole, not read as 15.
    form.GridSlPrStran->SetCell(0, 3, QStringLiteral("15 x"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(TakeMessage().Text, QStringLiteral("'15 x' is not a valid floating point value."));
    QCOMPARE(Texts(*form.GridElim), kEmpty16);
    QCOMPARE(Texts(*form.GridSlElim), kEmpty4);
    QCOMPARE(Texts(*form.GridReseni), kEmpty4);
    QCOMPARE(form.EditDeterm->text(), QString());
  }

  // While a message is up, the stages done before it are already shown.
  void StagesAreShownBeforeTheMessage() {
    TForm1 form(svTernova);
    QStringList elimWhileUp;
    QStringList reseniWhileUp;
    // Looking at the grids after the click could not tell whether they were filled before or after
    // the message, so the hook copies their texts at the moment it is shown.
    Presenter().OnShow = [&](const TMessage&) {
      elimWhileUp = Texts(*form.GridElim);
      reseniWhileUp = Texts(*form.GridReseni);
    };
    // This system suits the test because it fails in the last stage, with the elimination and the
    // solution already done.
    Enter(form, kOverflowInDeterminant);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(TakeMessage().Icon, QMessageBox::Critical);
    QCOMPARE(elimWhileUp.first(), QStringLiteral("1E100"));
    QCOMPARE(reseniWhileUp, (QStringList{"1", "1", "1", "1"}));
    // This form has not completed a determinant before, so the box is still empty.
    QCOMPARE(form.EditDeterm->text(), QString());
  }

  void EnterOnTheFocusedButtonSolves() {
    TForm1 form(svKivoPro);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Button1->setFocus();
    QTest::keyClick(form.Button1, Qt::Key_Return);
    QCOMPARE(form.EditDeterm->text(), QStringLiteral("125"));
    // Without this, the 125 left by Return would satisfy the second check even if Space did
    // nothing.
    form.EditDeterm->clear();
    QTest::keyClick(form.Button1, Qt::Key_Space);
    QCOMPARE(form.EditDeterm->text(), QStringLiteral("125"));
  }

  // The separator is read again when the desktop announces a settings change.
  void LocaleChangeIsFollowed() {
    // A null result means that the variable was not set, which differs from set but empty; the
    // restoring below depends on the difference.
    const QByteArray savedLcAll = qgetenv("LC_ALL");
    // glibc looks for compiled locales in this directory, so the Czech one need not be installed
    // on the machine. Both variables have to be in place before the event is sent.
    qputenv("LOCPATH", kTestLocales);
    qputenv("LC_ALL", "cs_CZ.UTF-8");
    QEvent localeChange(QEvent::LocaleChange);
    // sendEvent delivers at once, so the separator has been read again by the time the next line
    // asks for it.
    QCoreApplication::sendEvent(qApp, &localeChange);
    const QString separator = QString::fromStdString(std::string(CurrentDecimalSeparator().Utf8()));

    TForm1 form(svKivoPro);
    // The single comma, in "1,5", tests reading; the results test writing. With 2 on the diagonal,
    // the unknowns are 5 / 2 = 2,5 and 1,5 / 2 = 0,75.
    Enter(form, {{{"2", "0", "0", "0", "5"},
                  {"0", "2", "0", "0", "1,5"},
                  {"0", "0", "2", "0", "5"},
                  {"0", "0", "0", "2", "5"}}});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Results are only collected here and compared after the environment is restored. A failing
    // QCOMPARE returns from the function at once, which would leave the later tests running in the
    // Czech locale.
    const QStringList reseni = Texts(*form.GridReseni);

    if (savedLcAll.isNull())
      qunsetenv("LC_ALL");
    else
      qputenv("LC_ALL", savedLcAll);
    qunsetenv("LOCPATH");
    // The second event makes the program drop the comma again; resetting the variables alone would
    // not be noticed.
    QCoreApplication::sendEvent(qApp, &localeChange);
    QCOMPARE(separator, QStringLiteral(","));
    QCOMPARE(reseni, (QStringList{"2,5", "0,75", "2,5", "2,5"}));
    QCOMPARE(QString::fromStdString(std::string(CurrentDecimalSeparator().Utf8())),
             QStringLiteral("."));
  }

  // Covers a quit from an untouched window and one after a run, once each, with a different
  // program for each.
  void KonecEndsTheLoopWithStatusZero_data() {
    QTest::addColumn<TSolverVariant>("variant");
    QTest::addColumn<bool>("solvedFirst");
    QTest::newRow("Kivo_Pro") << svKivoPro << false;
    QTest::newRow("Ternova after a solve") << svTernova << true;
  }
  void KonecEndsTheLoopWithStatusZero() {
    QFETCH(TSolverVariant, variant);
    QFETCH(bool, solvedFirst);
    TForm1 form(variant);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (solvedFirst) QTest::mouseClick(form.Button1, Qt::LeftButton);
    bool stuck = false;
    // A zero timer fires only once an event loop is running, so the click arrives inside exec()
    // below. Clicking directly here would ask for the quit before there was a loop to end.
    QTimer::singleShot(0, form.Button2, [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
    QTimer::singleShot(10000, qApp, [&] {
      stuck = true;
      QCoreApplication::exit(1);
    });
    // The loop's own code: 0 for the quit request, 1 from the watchdog.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!stuck);
  }

  void ClosingTheWindowEndsTheLoop() {
    TForm1 form(svKivoPro);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool stuck = false;
    // Deferred for the same reason as the click in the test before: the close has to happen while
    // the loop runs.
    QTimer::singleShot(0, &form, [&] { form.close(); });
    QTimer::singleShot(10000, qApp, [&] {
      stuck = true;
      QCoreApplication::exit(1);
    });
    // The loop's own code: 0 for the quit request, 1 from the watchdog.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!stuck);
    // The form lives on the stack, so closing hides it without destroying it and it can still be
    // asked here.
    QVERIFY(!form.isVisible());
  }
};

}  // namespace gauss::testing

// RunTest uses Q_OBJECT inside a .cpp file, so the moc output is included below, where the class
// is already complete.
GAUSS_WINDOW_TEST_MAIN(gauss::testing::RunTest)
#include "run_test.moc"
