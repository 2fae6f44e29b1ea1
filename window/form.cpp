#include "window/form.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace gauss {

namespace {

// The scroll bars move by this many pixels per arrow click.
constexpr int kScrollStep = 8;
// An edit box is its font's full character-cell height plus this.
constexpr int kEditBoxPadding = 8;

// A label takes the size of its caption in its font. Where the ink of the
// caption reaches beyond the font's ascent, descent or advance (the caron of
// "Ř" rises above the ascent of some faces), the label grows by that much and
// its text moves in by as much, so that it still starts at its Left and Top
// and no glyph is cut.
void FitLabelToCaption(QLabel& label) {
  const QFontMetrics metrics(label.font());
  const QString caption = label.text();
  const QRect ink = metrics.boundingRect(caption);
  const int left = std::max(0, -ink.left());
  const int top = std::max(0, -ink.top() - metrics.ascent());
  const int bottom = std::max(0, ink.bottom() + 1 - metrics.descent());
  label.setContentsMargins(left, top, 0, bottom);
  label.resize(left + std::max(metrics.horizontalAdvance(caption), ink.right() + 1),
               top + metrics.height() + bottom);
}

int ScreenPixelsPerInch(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kDesignPixelsPerInch;
}

}  // namespace

TForm::TForm(QWidget* parent)
    : QMainWindow(parent), scrollArea_(new QScrollArea(this)), client_(new QWidget) {
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->horizontalScrollBar()->setSingleStep(kScrollStep);
  scrollArea_->verticalScrollBar()->setSingleStep(kScrollStep);
  client_->setBackgroundRole(QPalette::Button);
  client_->setAutoFillBackground(true);
  scrollArea_->setWidget(client_);
  setCentralWidget(scrollArea_);

  // A control that receives the focus is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && client_->isAncestorOf(now)) scrollArea_->ensureWidgetVisible(now, 0, 0);
  });
}

void TForm::SetDesignedFrame(const QRect& outer) {
  designedFrame_ = outer;
  outerSizeFitted_ = false;
  move(outer.topLeft());
  resize(outer.size());
  FitOuterSize();
}

TScaleRatio TForm::LoadScaleRatio() const {
  QFont design = font();
  const int designHeight = QFontMetrics(design).height();
  QFont screenFont = design;
  screenFont.setPixelSize(ScreenFontPixelHeight(design.pixelSize(), ScreenPixelsPerInch(*this)));
  return {QFontMetrics(screenFont).height(), designHeight};
}

void TForm::ScaleAtLoad() {
  const int pixelsPerInch = ScreenPixelsPerInch(*this);
  const TScaleRatio ratio = LoadScaleRatio();
  if (pixelsPerInch != kDesignPixelsPerInch) {
    QFont windowFont = font();
    windowFont.setPixelSize(ScreenFontPixelHeight(windowFont.pixelSize(), pixelsPerInch));
    setFont(windowFont);
  }
  if (!ratio.IsIdentity()) {
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      control->setGeometry(ScaleBounds(control->geometry(), ratio));
      if (control->testAttribute(Qt::WA_SetFont) && control->font().pixelSize() > 0) {
        QFont own = control->font();
        own.setPixelSize(ScaleFontPixelHeight(own.pixelSize(), pixelsPerInch, ratio));
        control->setFont(own);
      }
    }
  }
  FitAutoSizedControls();
}

void TForm::FitAutoSizedControls() {
  for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
      FitLabelToCaption(*label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      edit->resize(edit->width(), QFontMetrics(edit->font()).height() + kEditBoxPadding);
    }
  }
  UpdateExtent();
}

QSize TForm::ControlsExtent() const {
  QRect extent;
  for (const QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= control->geometry();
  return QSize(extent.x() + extent.width(), extent.y() + extent.height());
}

void TForm::UpdateExtent() {
  client_->setMinimumSize(ControlsExtent());
}

void TForm::FitOuterSize() {
  // The frame's thickness is known only once the desktop has framed the
  // window; until then the outer size is taken for the client size.
  if (outerSizeFitted_ || !designedFrame_.isValid()) return;
  const QWindow* handle = windowHandle();
  if (handle == nullptr || !isVisible()) return;
  const QMargins frame = handle->frameMargins();
  if (frame.isNull()) return;
  resize(designedFrame_.width() - frame.left() - frame.right(),
         designedFrame_.height() - frame.top() - frame.bottom());
  move(designedFrame_.topLeft());
  outerSizeFitted_ = true;
}

void TForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitOuterSize();
}

void TForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitOuterSize();
}

}  // namespace gauss
