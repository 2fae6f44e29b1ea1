#include "window/button.h"

#include <QKeyEvent>

#include "window/application.h"

namespace gauss {

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) TApplication::Dispatch(this, [this] { OnClick(this); });
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // The arrow keys walk the tab order: Left and Up back, Right and Down on.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
      case Qt::Key_Right:
      case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
      default:
        break;
    }
  }
  // Enter presses the focused button as Space does, though it is not a
  // default button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace gauss
