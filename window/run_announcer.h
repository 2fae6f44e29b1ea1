// What a screen reader is told after a press of "Řešit": one notification
// that says how the run ended and what it wrote, since the window itself
// shows a completed run, and in Kivo_Pro a stop, without a word. The
// notification is an accessible object of the role Notification that paints
// nothing; each announcement becomes its name as it is shown again, which
// Qt's AT-SPI bridge sends as the object's "showing" state, and a screen
// reader speaks a notification when it shows.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/solve_run.h"
#include "core/solver.h"

namespace gauss {

// How a run ended and what it wrote, as the window saw it.
struct TRunAccount {
  // Where the run ended (TSolveResult).
  TSolveStage Stage = TSolveStage::ssInput;
  TStepOutcome Outcome = TStepOutcome::soCompleted;
  // The input cell read last, named as CellAccessibleName names it: the
  // cell that failed when the run ended in an error at its input.
  QString LastCellRead;
  // The solution's four texts, once written; the determinant's text, once
  // written.
  QStringList Solution;
  QString Determinant;
};

// The announcement of a run. errorText is the error box's text when the run
// ended in an error, else empty.
QString RunAnnouncementText(const TRunAccount& run, const QString& errorText);

class TRunAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit TRunAnnouncer(QWidget* parent);

  // Makes text the notification's name and shows it anew.
  void Announce(const QString& text);
  // The last announcement, or empty.
  QString Text() const { return accessibleName(); }
};

}  // namespace gauss
