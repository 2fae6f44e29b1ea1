/*
 * Builds the main window and connects its grids to the solver. The constructor creates the
 * controls in design pixels, scales them once, and fills the input grids from LinearSystem. A
 * click on Button1 reaches Reseni, where RunSolve reads and writes cells through a TFormSolveView,
 * which also keeps a TRunAccount of the run. When the scope ends, that account is announced at
 * once on success; on failure it waits in failedRun_ until the application reports that the error
 * box was closed.
 */
#include "window/kivo_unit.h"

#include <exception>
#include <functional>
#include <string>

#include <QFont>

#include "core/default_system.h"
#include "core/number_text.h"
#include "core/solve_run.h"
#include "window/application.h"
#include "window/cell_editor.h"
#include "window/message_boxes.h"
#include "window/string_grid_accessible.h"
#include "window/window_face.h"

namespace gauss {

// Shared by two handlers: Zadani fills it with the default system, and Reseni hands it to
// RunSolve.
TLinearSystem LinearSystem;

namespace {

using enum TSolverVariant;

constexpr int kWindowFontHeight = 10;
constexpr int kCaptionFontHeight = 15;
constexpr int kTitleFontHeight = 16;
constexpr int kTernovaFontHeight = 16;

QLabel* MakeLabel(QWidget* parent, const QString& caption, QPoint place, const QFont& font) {
  auto* label = new QLabel(caption, parent);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  // Only the place is set here; the size comes from ScaleAtLoad, which fits each label to its
  // caption.
  label->move(place);
  label->setAccessibleName(caption);
  return label;
}

TStringGrid* MakeGrid(QWidget* parent, int colCount, int colWidth, bool input, QRect bounds,
                      const QString& name) {
  TStringGrid::TGridOptions options = TStringGrid::goFixedVertLine | TStringGrid::goFixedHorzLine |
                                      TStringGrid::goVertLine | TStringGrid::goHorzLine |
                                      TStringGrid::goRangeSelect;
  // Only the input grids can be edited and take the Tab key; the output grids keep range
  // selection.
  if (input) options |= TStringGrid::goEditing | TStringGrid::goTabs;
  auto* grid = new TStringGrid(colCount, 4, colWidth, options, parent);
  grid->setGeometry(bounds);
  grid->setAccessibleName(name);
  return grid;
}

// The grids and the determinant box as RunSolve sees them.
class TFormSolveView : public TSolveView {
 public:
  explicit TFormSolveView(TForm1& form) : form_(form) {}

  std::string_view MatrixCell(int column, int row) override {
    return Read(*form_.GridMatSoust, column, row);
  }
  std::string_view RightSideCell(int row) override { return Read(*form_.GridSlPrStran, 0, row); }
  void WriteEliminatedMatrixCell(int column, int row, std::string_view text) override {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    form_.GridElim->SetCell(column, row,
                            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void WriteEliminatedRightSideCell(int row, std::string_view text) override {
    form_.GridSlElim->SetCell(0, row,
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void WriteSolutionCell(int row, std::string_view text) override {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    form_.GridReseni->SetCell(0, row, shown);
    // Solution and determinant go into the account as well as onto the window, so that the
    // announcement can use them; the eliminated system goes to the grids only.
    account_.Solution << shown;
  }
  void WriteDeterminant(std::string_view text) override {
    account_.Determinant = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    form_.EditDeterm->setText(account_.Determinant);
  }
  void AnnounceStop() override {
    ShowInformation(CurrentApplicationTitle(), QString::fromUtf8(kStopMessage));
  }

  // What the run wrote and where it ended.
  TRunAccount Account(const TSolveResult& result) const {
    // Stage and Outcome are taken from result when the run is over; the rest was gathered while
    // the view was in use.
    TRunAccount account = account_;
    account.Stage = result.Stage;
    account.Outcome = result.Outcome;
    return account;
  }

 private:
  // The cell's text as UTF-8, held until the next cell is read.
  std::string_view Read(const TStringGrid& grid, int column, int row) {
    // Noted before the text is handed out, so when the run fails over a cell's content the account
    // already names that cell.
    account_.LastCellRead = CellAccessibleName(grid, column, row);
    cell_ = grid.Cell(column, row).toStdString();
    return cell_;
  }

  TForm1& form_;
  std::string cell_;
  TRunAccount account_;
};

// Calls atEnd when the scope is left, with true when an exception leaves it.
class TAtEndOfScope {
 public:
  // atEnd must not let an exception out: it is called from a destructor, which is noexcept by
  // default, so the program would be terminated.
  explicit TAtEndOfScope(std::function<void(bool)> atEnd) : atEnd_(std::move(atEnd)) {}
  // A copy would call atEnd a second time.
  TAtEndOfScope(const TAtEndOfScope&) = delete;
  TAtEndOfScope& operator=(const TAtEndOfScope&) = delete;
  ~TAtEndOfScope() { atEnd_(std::uncaught_exceptions() > exceptions_); }

 private:
  std::function<void(bool)> atEnd_;
  // The count at construction is the baseline. Built at 0 and destroyed at 1, the scope is being
  // left by an exception; built and destroyed at 1, it ends normally inside some outer unwinding.
  const int exceptions_ = std::uncaught_exceptions();
};

}  // namespace

TForm1::TForm1(TSolverVariant buildVariant, QWidget* parent)
    : TForm(parent), buildVariant_(buildVariant) {
  ProvideWindowFace();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kFormCaption);
  // Set before ScaleAtLoad, which takes the window's current font as the designed one and derives
  // the scale ratio from it.
  setFont(WindowFont(kWindowFontHeight));
  const bool ternova = buildVariant == svTernova;
  // The layouts differ in three things: this outer frame, the height given to the determinant box,
  // and the font of the grids and that box.
  SetDesignedFrame(ternova ? QRect(273, 110, 387, 388) : QRect(195, 166, 528, 506));

  QWidget* client = Client();
  const QFont title = WindowFont(kTitleFontHeight, true);
  const QFont caption = WindowFont(kCaptionFontHeight);

  // Created in tab order, which is also the focus chain.
  GridMatSoust =
      MakeGrid(client, 4, 40, true, {13, 58, 172, 103}, QStringLiteral("matice soustavy"));
  GridSlPrStran = MakeGrid(client, 1, TStringGrid::kDefaultColWidth, true, {209, 58, 52, 103},
                           QStringLiteral("pravé strany"));
  GridElim = MakeGrid(client, 4, 40, false, {13, 207, 172, 106},
                      QStringLiteral("soustava po eliminaci, matice soustavy"));
  GridSlElim = MakeGrid(client, 1, TStringGrid::kDefaultColWidth, false, {209, 207, 52, 106},
                        QStringLiteral("soustava po eliminaci, pravé strany"));
  GridReseni = MakeGrid(client, 1, TStringGrid::kDefaultColWidth, false, {287, 207, 52, 106},
                        QStringLiteral("řešení"));
  Button1 = new TButton(QStringLiteral("Řešit"), client);
  Button1->setGeometry(279, 58, 66, 39);
  Button1->setFont(caption);
  Button1->setAccessibleName(Button1->text());
  Button2 = new TButton(QStringLiteral("Konec"), client);
  Button2->setGeometry(279, 112, 66, 41);
  Button2->setFont(caption);
  Button2->setAccessibleName(Button2->text());
  EditDeterm = new QLineEdit(client);
  // No length limit of its own: the toolkit's limit of a single-line field
  // (32767 characters), as for the cell editor.
  InstallPasteWithinLimit(*EditDeterm);
  // The height is provisional: ScaleAtLoad ends by giving the box the height of its font plus 8
  // pixels. The width is kept, apart from scaling.
  EditDeterm->setGeometry(208, 328, 57, ternova ? 28 : 21);
  EditDeterm->setAccessibleName(QStringLiteral("determinant matice soustavy"));
  if (ternova) {
    // A font set on the control itself is scaled separately at load; in the other layout these six
    // controls follow the window's font.
    const QFont own = WindowFont(kTernovaFontHeight);
    for (QWidget* control :
         {static_cast<QWidget*>(GridMatSoust), static_cast<QWidget*>(GridSlPrStran),
          static_cast<QWidget*>(GridElim), static_cast<QWidget*>(GridSlElim),
          static_cast<QWidget*>(GridReseni), static_cast<QWidget*>(EditDeterm)})
      control->setFont(own);
  }

  Label1 = MakeLabel(client, QStringLiteral("Zadaná soustava"), {85, 7}, title);
  Label2 = MakeLabel(client, QStringLiteral("Soustava po eliminaci"), {61, 172}, title);
  Label3 = MakeLabel(client, QStringLiteral("Řešení"), {285, 172}, title);
  Label4 = MakeLabel(client, QStringLiteral("matice soustavy"), {16, 32}, caption);
  Label5 = MakeLabel(client, QStringLiteral("pravé strany"), {208, 32}, caption);
  Label6 = MakeLabel(client, QStringLiteral("determinant matice soustavy"), {24, 333}, caption);
  // A label is drawn beneath the windowed controls, so a caption that comes
  // out wider than designed runs under its neighbour instead of over it.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6})
    label->lower();
  Label4->setBuddy(GridMatSoust);
  Label5->setBuddy(GridSlPrStran);
  Label6->setBuddy(EditDeterm);

  QWidget* const tabOrder[] = {GridMatSoust, GridSlPrStran, GridElim, GridSlElim,
                               GridReseni,   Button1,       Button2,  EditDeterm};
  // Links neighbours in pairs, so eight controls take seven calls; the bound i + 1 stops before a
  // pair would reach past the end.
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The first control in tab order takes the focus when the window first
  // becomes active.
  GridMatSoust->setFocus(Qt::OtherFocusReason);

  // TButton runs these through TApplication::Dispatch, so an exception that leaves Reseni arrives
  // in notify().
  Button1->OnClick = [this](QObject* sender) { Reseni(sender); };
  Button2->OnClick = [this](QObject* sender) { Finish(sender); };

  // A child of the form itself, not of the client, so that it takes no part
  // in the layout.
  runAnnouncer_ = new TRunAnnouncer(this);
  // This signal is the only trigger for announcing a failed run; without a TApplication the
  // account stays in failedRun_ until the next run clears it.
  if (TApplication* application = TApplication::Instance())
    connect(application, &TApplication::ExceptionShown, this, &TForm1::AnnounceFailure);

  // Must follow the creation of every control and the setting of its font: it walks the client's
  // children as they are now, and one added later would keep its design pixels. A second call
  // would scale the layout again.
  ScaleAtLoad();
  Zadani(this);
}

void TForm1::Zadani(QObject*) {
  LoadDefaultSystem(LinearSystem);
  const TDecimalSeparator separator = CurrentDecimalSeparator();
  // The system counts from 1 and the grids from 0, with the column first in SetCell: Matrix(2, 3)
  // goes to column 2, row 1.
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      GridMatSoust->SetCell(
          j - 1, i - 1, QString::fromStdString(FormatNumber(LinearSystem.Matrix(i, j), separator)));
    GridSlPrStran->SetCell(
        0, i - 1, QString::fromStdString(FormatNumber(LinearSystem.RightSide[i], separator)));
  }
}

void TForm1::Reseni(QObject*) {
  // view and result are declared before announce and so are destroyed after it; its destructor
  // still reads both, even while an exception unwinds this function.
  TFormSolveView view(*this);
  TSolveResult result;  // the grids show where the run ended
  // However the run ends, a screen reader is told how: nothing is caught,
  // an exception only passes by on its way to the error box.
  const TAtEndOfScope announce(
      [this, &view, &result](bool failed) { AnnounceRun(view.Account(result), failed); });
  // result is filled through a reference because a return value would be lost when RunSolve
  // throws, and the announcement needs the stage reached.
  RunSolve(LinearSystem, buildVariant_, CurrentDecimalSeparator(), view, result);
}

void TForm1::AnnounceRun(const TRunAccount& run, bool failed) {
  // Drops an account left by an earlier run, so that a later error box cannot be taken for that
  // run's. On failure the new account is only stored: the exception is still on its way to
  // notify() and its text is not known here.
  failedRun_.reset();
  if (failed)
    failedRun_ = run;
  else
    runAnnouncer_->Announce(RunAnnouncementText(run, QString()));
}

void TForm1::AnnounceFailure(const QString& errorText) {
  // ExceptionShown comes for exceptions from other handlers too; without a stored run there is
  // nothing to announce.
  if (!failedRun_) return;
  // Copied out because the reset destroys the stored account; clearing it before the announcement
  // ensures that one failed run is told once.
  const TRunAccount run = *failedRun_;
  failedRun_.reset();
  runAnnouncer_->Announce(RunAnnouncementText(run, errorText));
}

void TForm1::Finish(QObject*) {
  // The request is only posted, so this handler and the click that called it return before the
  // loop ends.
  TApplication::RequestTermination();
}

}  // namespace gauss
