// The application object: the program's title, the message loop, and the
// top-level handler that shows every exception leaving an event handler in
// the error box. There is exactly one, created by the program's entry.
#pragma once

#include <functional>

#include <QApplication>
#include <QString>

#include "core/decimal_separator.h"

namespace gauss {

// The title for a program file: the part after the last "/", cut before its
// first ".", every character after the first in lower case ("Ternova.exe" ->
// "Ternova", "KIVO_PRO.EXE" -> "Kivo_pro", "calc.old.exe" -> "calc").
QString ApplicationTitle(const QString& programFile);

// The title of the application object in force, else the one the running
// program's file name gives.
QString CurrentApplicationTitle();

// The decimal separator of the application object in force, else the full
// stop.
TDecimalSeparator CurrentDecimalSeparator();

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // Reads the decimal separator, then forms the title from the running
  // program's file name.
  TApplication(int& argc, char** argv);

  // The one application object, or null when none of this class exists.
  static TApplication* Instance();

  // Captions every message the program shows.
  const QString& Title() const { return title_; }

  // The separator of the user's locale, read when the object is created and
  // again on every settings change the desktop announces.
  const TDecimalSeparator& DecimalSeparator() const { return decimalSeparator_; }

  // Runs the message loop until a quit request arrives. Always 0: the
  // program ends with status 0 however it ends.
  int Run();

  // Posts a quit request to the running application; the loop ends when it
  // takes it.
  static void RequestTermination();

  // Shows the error box for an exception message (with its full stop);
  // once the box is closed, tells ExceptionShown.
  void ShowException(const std::string& message);

  // Runs an event handler of the program as one message of its own, so that
  // an exception leaving it reaches notify() with nothing but our own frames
  // in between: Qt's widget code is built without exception support and must
  // never be unwound.
  static void Dispatch(QObject* receiver, const std::function<void()>& handler);

  bool notify(QObject* receiver, QEvent* event) override;

 signals:
  // The error box with text was shown and has been closed.
  void ExceptionShown(const QString& text);

 private:
  TDecimalSeparator decimalSeparator_ = LocaleDecimalSeparator();
  QString title_;
};

}  // namespace gauss
