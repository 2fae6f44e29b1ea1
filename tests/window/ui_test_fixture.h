// The shared fixture of the window tests. It runs under the application
// object of the programs (so the top-level error handler is the real one),
// takes every message the program shows instead of opening a modal box, and
// fails a test that shows a message nobody expected or leaves a modal window
// open.
#pragma once

#include <deque>
#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>

#include "core/solver_variant.h"
#include "window/application.h"
#include "window/message_boxes.h"

namespace gauss::testing {

class TRecordingPresenter : public TMessagePresenter {
 public:
  void Show(const TMessage& message) override {
    Shown.push_back(message);
    if (OnShow) OnShow(message);
  }
  std::deque<TMessage> Shown;
  // Runs while the message would be up, to look at the window behind it.
  std::function<void(const TMessage&)> OnShow;
};

class TUiTestFixture : public QObject {
  Q_OBJECT

 protected:
  // The next message shown, which the test expects; fails when there is none.
  TMessage TakeMessage() {
    if (presenter_.Shown.empty()) {
      QTest::qFail("a message was expected, none was shown", __FILE__, __LINE__);
      return {};
    }
    TMessage message = presenter_.Shown.front();
    presenter_.Shown.pop_front();
    return message;
  }
  int MessageCount() const { return static_cast<int>(presenter_.Shown.size()); }
  TRecordingPresenter& Presenter() { return presenter_; }

 private slots:
  void init() {
    presenter_.Shown.clear();
    presenter_.OnShow = nullptr;
    previous_ = SetMessagePresenter(&presenter_);
    unexpectedModal_ = false;
    // A real modal window opened behind the presenter's back would block the
    // test; it is closed and the test failed.
    connect(&modalWatch_, &QTimer::timeout, this, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        unexpectedModal_ = true;
        modal->close();
      }
    });
    modalWatch_.start(50);
  }
  void cleanup() {
    modalWatch_.stop();
    modalWatch_.disconnect();
    SetMessagePresenter(previous_);
    QVERIFY2(!unexpectedModal_, "an unexpected modal window was opened");
    QString unexpected;
    for (const TMessage& message : presenter_.Shown)
      unexpected += message.Caption + ": " + message.Text + "\n";
    QVERIFY2(presenter_.Shown.empty(), qPrintable("unexpected messages:\n" + unexpected));
  }

 private:
  TRecordingPresenter presenter_;
  TMessagePresenter* previous_ = nullptr;
  QTimer modalWatch_;
  bool unexpectedModal_ = false;
};

}  // namespace gauss::testing

Q_DECLARE_METATYPE(gauss::TSolverVariant)

// The main of a window test: the programs' own application object, then the
// test class. Without a platform named in QT_QPA_PLATFORM it runs on the
// offscreen one, so a test binary started from a shell needs no display; a
// platform named there (xcb, to watch a test under Xvfb) still wins.
#define GAUSS_WINDOW_TEST_MAIN(TestClass)                                                        \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    gauss::TApplication application(argc, argv);                                                 \
    TestClass test;                                                                              \
    return QTest::qExec(&test, argc, argv);                                                      \
  }
