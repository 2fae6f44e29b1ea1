#include "window/message_boxes.h"

#include <QPushButton>

namespace gauss {

namespace {

class TModalPresenter : public TMessagePresenter {
 public:
  void Show(const TMessage& message) override { BuildMessageBox(message)->exec(); }
};

TMessagePresenter& Modal() {
  static TModalPresenter modal;
  return modal;
}

TMessagePresenter*& Current() {
  static TMessagePresenter* presenter = &Modal();
  return presenter;
}

void Present(const TMessage& message) {
  Current()->Show(message);
}

}  // namespace

TMessagePresenter* SetMessagePresenter(TMessagePresenter* presenter) {
  TMessagePresenter* previous = Current();
  Current() = presenter != nullptr ? presenter : &Modal();
  return previous;
}

void ShowInformation(const QString& caption, const QString& text) {
  Present({caption, text, QMessageBox::NoIcon});
}

void ShowErrorBox(const QString& caption, const QString& text) {
  Present({caption, text, QMessageBox::Critical});
}

std::unique_ptr<QMessageBox> BuildMessageBox(const TMessage& message) {
  auto box = std::make_unique<QMessageBox>();
  box->setWindowModality(Qt::ApplicationModal);
  box->setWindowTitle(message.Caption);
  box->setIcon(message.Icon);
  box->setTextFormat(Qt::PlainText);
  box->setText(message.Text);
  QPushButton* ok = box->addButton(QMessageBox::Ok);
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}

}  // namespace gauss
