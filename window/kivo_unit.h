// Kivo_Unit: the main window of both programs.
//
// TForm1 holds the fourteen controls at the places of its layout; which of the
// two layouts (the large Kivo_Pro window or the compact Ternova one) is
// chosen by the program's BuildVariant. Three handlers do all the work:
//   Zadani  when the window is created: the example into the input grids;
//   Reseni  on "Řešit": RunSolve (core/solve_run.h) reads the twenty input
//           cells, solves, and writes each stage into the output grids and
//           the determinant box as soon as it is done;
//   Finish  on "Konec": asks the application to end.
// No handler catches anything: a cell that is not a number or a result that
// overflows leaves Reseni as an exception, and the application object
// (window/application.h) shows it in the error box.
#pragma once

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "core/linear_system.h"
#include "core/solver_variant.h"
#include "window/button.h"
#include "window/form.h"
#include "window/run_announcer.h"
#include "window/string_grid.h"

namespace gauss {

// The one linear system of the program; only the handlers use it.
extern TLinearSystem LinearSystem;

class TForm1 : public TForm {
  Q_OBJECT

 public:
  // Builds the window and its controls, scales them if the screen requires
  // it, then runs Zadani.
  explicit TForm1(TSolverVariant buildVariant, QWidget* parent = nullptr);

  TSolverVariant BuildVariant() const { return buildVariant_; }

  TStringGrid* GridMatSoust;   // the system matrix, as entered
  TStringGrid* GridSlPrStran;  // the right-hand sides, as entered
  TStringGrid* GridElim;       // the matrix after elimination
  TStringGrid* GridSlElim;     // the right-hand sides after elimination
  QLabel* Label1;
  QLabel* Label2;
  TStringGrid* GridReseni;  // the solution
  QLabel* Label3;
  TButton* Button1;  // "Řešit"
  TButton* Button2;  // "Konec"
  QLabel* Label4;
  QLabel* Label5;
  QLineEdit* EditDeterm;  // the determinant; the user may type into it
  QLabel* Label6;

  void Zadani(QObject* sender);
  void Reseni(QObject* sender);
  void Finish(QObject* sender);

  // What a screen reader was told of the last run.
  const TRunAnnouncer& RunAnnouncer() const { return *runAnnouncer_; }

 private:
  // Announces the run that ended as run says; one that ended in an error is
  // announced once its error box has been shown and closed.
  void AnnounceRun(const TRunAccount& run, bool failed);
  void AnnounceFailure(const QString& errorText);

  const TSolverVariant buildVariant_;
  TRunAnnouncer* runAnnouncer_;
  // The run that ended in an error whose box is still to be shown.
  std::optional<TRunAccount> failedRun_;
};

// The window's caption in both programs.
inline const QString kFormCaption = QStringLiteral("Gaussova eliminační metoda");

}  // namespace gauss
