// The two kinds of message the program shows: the information dialog (no
// icon, one OK button that is both default and cancel) and the error box
// (stop icon, one OK button). Both are application-modal: while one is up,
// every other window of the program is disabled.
//
// Showing goes through a presenter, so that a test can take each message as
// it comes instead of waiting in a modal loop.
#pragma once

#include <memory>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QString>

namespace gauss {

struct TMessage {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon;
};

class TMessagePresenter {
 public:
  virtual ~TMessagePresenter() = default;
  // Returns when the user has closed the message.
  virtual void Show(const TMessage& message) = 0;
};

// Makes presenter the one in force (null: the real message boxes) and returns
// the previous one.
TMessagePresenter* SetMessagePresenter(TMessagePresenter* presenter);

void ShowInformation(const QString& caption, const QString& text);
void ShowErrorBox(const QString& caption, const QString& text);

// The real box for a message: owned by the application (no parent), centred
// on the screen, with a single OK button that Enter, Escape and the close box
// all press. It is wide enough for its caption in a title bar; its text is
// wrapped at half the width of the screen and, where it would still not fit
// (a word wider than that, or more lines than the screen holds), shown
// wrapped anywhere in a scrolling field inside a box that fits the screen.
// The text can be selected with the mouse; Ctrl+C copies the selection, or
// the whole text when nothing is selected.
class TMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  explicit TMessageBox(const TMessage& message);

  // The scrolling field of a long text, or null when the text fits the box.
  QPlainTextEdit* LongTextField() const { return longText_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit* longText_ = nullptr;
};

std::unique_ptr<TMessageBox> BuildMessageBox(const TMessage& message);

}  // namespace gauss
