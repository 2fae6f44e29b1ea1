/*
 * Words the result of a run in Czech and passes such text to assistive technology through an empty
 * widget. The wording follows how far the run got, so the listener learns which results on screen
 * are new and which are left from before. The widget's constructor registers the accessible
 * factory, which gives the widget its notification role; Announce then works by renaming and
 * reshowing it.
 */
#include "window/run_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace gauss {

namespace {

using enum TSolveStage;

QString SolutionText(const QStringList& solution) {
  QStringList unknowns;
  // Unknowns count from 1: the texts "1,5" and "2" give "x1 = 1,5; x2 = 2".
  for (qsizetype i = 0; i < solution.size(); ++i)
    unknowns << QStringLiteral("x%1 = %2").arg(i + 1).arg(solution[i]);
  // Semicolons, since a number may hold a decimal comma.
  return unknowns.join(QStringLiteral("; "));
}

const QString kNothingChanged = QStringLiteral("Výsledky se nezměnily.");
const QString kEliminatedOnly =
    QStringLiteral("Soustava po eliminaci je zapsána, řešení a determinant se nezměnily.");

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
  if (object != nullptr && object->isWidgetType() &&
      className == QLatin1String(TRunAnnouncer::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  // Null leaves every other class to Qt's remaining factories.
  return nullptr;
}

}  // namespace

QString RunAnnouncementText(const TRunAccount& run, const QString& errorText) {
  // An error text takes precedence: Outcome is read only without one.
  if (errorText.isEmpty()) {
    if (run.Outcome == TStepOutcome::soStopped) {
      if (run.Stage == ssBackSubstitution)
        return QStringLiteral("Neumím řešit: poslední pivot nelze použít. ") + kEliminatedOnly;
      return QStringLiteral("Neumím řešit: eliminace nenašla použitelný pivot. ") + kNothingChanged;
    }
    return QStringLiteral("Vyřešeno. Řešení: %1. Determinant matice soustavy: %2.")
        .arg(SolutionText(run.Solution), run.Determinant);
  }
  switch (run.Stage) {
    case ssInput:
      return QStringLiteral("Chyba v buňce %1: %2 %3")
          .arg(run.LastCellRead, errorText, kNothingChanged);
    case ssElimination:
      return QStringLiteral("Chyba při eliminaci: %1 %2").arg(errorText, kNothingChanged);
    case ssBackSubstitution:
      return QStringLiteral("Chyba při zpětném dosazení: %1 %2").arg(errorText, kEliminatedOnly);
    // Both stages leave the switch for the determinant message below, which still reads out the
    // solution.
    case ssDeterminant:
    case ssDone:
      break;
  }
  return QStringLiteral(
             "Chyba při výpočtu determinantu: %1 Soustava po eliminaci je zapsána, řešení: %2; "
             "determinant se nezměnil.")
      .arg(errorText, SolutionText(run.Solution));
}

TRunAnnouncer::TRunAnnouncer(QWidget* parent) : QWidget(parent) {
  // A static local's initializer runs once, so further announcers don't install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerFactory);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("RunAnnouncer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
}

void TRunAnnouncer::Announce(const QString& text) {
  // Showing a visible widget does nothing, so it is hidden first; even a repeated text then counts
  // as newly shown.
  hide();
  setAccessibleName(text);
  show();
}

}  // namespace gauss
