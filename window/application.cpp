/*
 * Turns an exception that leaves an event handler into an error box, after which the message loop
 * goes on. Dispatch wraps a handler in a THandlerEvent and sends it at once; notify() runs it
 * inside the same try block that guards ordinary event delivery. ShowException then shows the text
 * and emits ExceptionShown. The title and the separator are read from the running object, with
 * fallbacks when there is none.
 */
#include "window/application.h"

#include <exception>
#include <string>

#include <QEvent>
#include <QFileInfo>
#include <QMetaObject>

#include "core/exceptions.h"
#include "window/message_boxes.h"

namespace gauss {

namespace {

// Carries a handler of the program through sendEvent to notify().
class THandlerEvent : public QEvent {
 public:
  explicit THandlerEvent(const std::function<void()>& handler)
      : QEvent(Type()), handler_(handler) {}
  static QEvent::Type Type() {
    // Registered once, at the first call, so that the sender and notify() compare the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  void Run() const { handler_(); }

 private:
  // Only a reference: sendEvent returns after the handler has run, so the caller's function
  // outlives the event. A posted event could outlive the function.
  const std::function<void()>& handler_;
};

}  // namespace

QString ApplicationTitle(const QString& programFile) {
  QString name = programFile.mid(programFile.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype stop = name.indexOf(QLatin1Char('.'));
  if (stop >= 0) name.truncate(stop);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString CurrentApplicationTitle() {
  if (const TApplication* application = TApplication::Instance()) return application->Title();
  return ApplicationTitle(QCoreApplication::applicationFilePath());
}

TDecimalSeparator CurrentDecimalSeparator() {
  if (const TApplication* application = TApplication::Instance())
    return application->DecimalSeparator();
  return {};
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(QCoreApplication::applicationFilePath())) {}

TApplication* TApplication::Instance() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

int TApplication::Run() {
  exec();
  return 0;
}

void TApplication::RequestTermination() {
  // Queued, so the handler that asks for the end returns before the loop takes the quit.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

void TApplication::ShowException(const std::string& message) {
  const QString text = QString::fromStdString(ErrorBoxText(message));
  ShowErrorBox(title_, text);
  emit ExceptionShown(text);
}

void TApplication::Dispatch(QObject* receiver, const std::function<void()>& handler) {
  // With no TApplication there is no notify() of this class to catch anything; an exception goes
  // on to the caller.
  if (Instance() == nullptr) {
    handler();
    return;
  }
  THandlerEvent event(handler);
  QCoreApplication::sendEvent(receiver, &event);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // The desktop announces a change of the user's settings to the application
  // object; the decimal separator is the one setting the program follows.
  if (event->type() == QEvent::LocaleChange && receiver == this)
    decimalSeparator_ = LocaleDecimalSeparator();
  try {
    // The registered number is what makes the cast valid. The handler runs from here, not from
    // beneath QApplication::notify.
    if (event->type() == THandlerEvent::Type()) {
      static_cast<THandlerEvent*>(event)->Run();
      return true;
    }
    return QApplication::notify(receiver, event);
  } catch (const Exception& exception) {
    ShowException(exception.Message());
  } catch (const std::exception& exception) {
    ShowException(exception.what());
  }
  return true;
}

}  // namespace gauss
