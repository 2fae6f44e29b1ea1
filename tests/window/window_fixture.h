// A window under test: TForm1 of one build, shown on the offscreen platform,
// with every message box captured instead of shown. A message that a test did
// not ask for fails that test.
#pragma once

#include <memory>
#include <vector>

#include <QApplication>
#include <QTest>

#include "window/kivo_unit.h"
#include "window/message_boxes.h"

namespace gauss::testing {

class TCapturedMessages : public TMessagePresenter {
 public:
  TCapturedMessages() : previous_(SetMessagePresenter(this)) {}
  ~TCapturedMessages() override { SetMessagePresenter(previous_); }
  void Show(const TMessage& message) override { messages.push_back(message); }
  std::vector<TMessage> messages;

 private:
  TMessagePresenter* previous_;
};

// Builds and shows the window, waits until it is active, and hands the focus
// to its first control as the desktop would.
inline std::unique_ptr<TForm1> ShowForm(TSolverVariant variant) {
  auto form = std::make_unique<TForm1>(variant);
  form->show();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  form->GridMatSoust->setFocus(Qt::ActiveWindowFocusReason);
  return form;
}

}  // namespace gauss::testing
