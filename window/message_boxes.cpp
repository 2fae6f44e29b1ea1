#include "window/message_boxes.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextLayout>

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

namespace {

// Room a title bar needs beside its caption: the window's icon and up to
// three buttons at each end, with their spacing.
constexpr int kTitleBarButtonsWidth = 160;
// Height the box needs besides its text: the title bar, the margins and the
// OK button.
constexpr int kBoxChromeHeight = 160;

QRect AvailableScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The font a desktop's title bar most likely uses: the desktop's own, bold.
QFont TitleBarFont() {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return font;
}

// The number of lines text takes in font when wrapped at width, at word
// boundaries or anywhere within a word too long for a line; counting stops at
// limit, as the field scrolls beyond.
int WrappedLineCount(const QString& text, const QFont& font, int width, int limit) {
  int lines = 0;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines < limit;
         line = layout.createLine()) {
      line.setLineWidth(width);
      ++lines;
    }
    layout.endLayout();
    if (lines >= limit) break;
  }
  return lines;
}

}  // namespace

TMessageBox::TMessageBox(const TMessage& message) {
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(message.Caption);
  setIcon(message.Icon);
  setTextFormat(Qt::PlainText);
  setText(message.Text);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* ok = addButton(QMessageBox::Ok);
  setDefaultButton(ok);
  setEscapeButton(ok);

  auto* grid = qobject_cast<QGridLayout*>(layout());
  QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QRect screen = AvailableScreen();
  const int wrapWidth = screen.width() / 2;
  const int textHeightLimit = std::max(screen.height() - kBoxChromeHeight, 100);
  if (label != nullptr) {
    // Ctrl+C comes to the box, which copies what the label shows.
    label->setFocusPolicy(Qt::NoFocus);
    const QFontMetrics metrics(label->font());
    // A text this long fills more lines than any screen holds.
    constexpr qsizetype kSurelyLong = 20000;
    const bool surelyLong = message.Text.size() > kSurelyLong;
    const QRect wrapped =
        surelyLong ? QRect()
                   : metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20),
                                          Qt::TextWordWrap | Qt::AlignLeft, message.Text);
    if (grid != nullptr &&
        (surelyLong || wrapped.width() > wrapWidth || wrapped.height() > textHeightLimit)) {
      longText_ = new QPlainTextEdit(this);
      longText_->setObjectName(QStringLiteral("LongText"));
      longText_->setReadOnly(true);
      longText_->setFocusPolicy(Qt::NoFocus);
      longText_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      longText_->setPlainText(message.Text);
      longText_->setAccessibleName(message.Text.left(200));
      const int usableWidth = wrapWidth - 2 * longText_->frameWidth() -
                              2 * static_cast<int>(longText_->document()->documentMargin()) -
                              longText_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      const int lines = WrappedLineCount(message.Text, longText_->font(), usableWidth,
                                         textHeightLimit / std::max(1, metrics.lineSpacing()));
      const int height = std::min(textHeightLimit, std::max(lines, 3) * metrics.lineSpacing() +
                                                       2 * longText_->frameWidth() + 8);
      longText_->setMinimumSize(wrapWidth, height);
      longText_->setMaximumSize(wrapWidth, height);
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
      label->hide();
      grid->addWidget(longText_, row, column, rowSpan, columnSpan);
    }
  }
  // The caption fits a title bar with its buttons.
  if (grid != nullptr) {
    const int captionWidth =
        QFontMetrics(TitleBarFont()).horizontalAdvance(message.Caption) + kTitleBarButtonsWidth;
    grid->addItem(new QSpacerItem(std::min(captionWidth, screen.width()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

void TMessageBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QString selected;
    if (longText_ != nullptr) {
      selected = longText_->textCursor().selectedText();
      selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    } else if (const QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      selected = label->selectedText();
    }
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text() : selected);
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

std::unique_ptr<TMessageBox> BuildMessageBox(const TMessage& message) {
  return std::make_unique<TMessageBox>(message);
}

}  // namespace gauss
