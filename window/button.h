// The push button: a click, by the mouse or by Space or Enter while the button
// has the focus, runs its OnClick handler as a message of the application
// object, which reports any exception that leaves it. The arrow keys move the
// focus to the previous (Left, Up) or next (Right, Down) control in tab order.
// A button is never the window's default or cancel button.
#pragma once

#include <functional>

#include <QPushButton>

namespace gauss {

class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(const QString& caption, QWidget* parent = nullptr);

  // Called with the button as the sender.
  std::function<void(QObject* sender)> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace gauss
