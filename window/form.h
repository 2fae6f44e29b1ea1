// The form: a top-level window laid out in fixed pixels. It opens at its
// designed place with its designed outer size (frame and title bar included),
// scales its controls at load when the screen's text metrics differ from the
// design, and scrolls its client area whenever that is smaller than the
// extent of the controls; the controls never move or resize with the window.
#pragma once

#include <QMainWindow>
#include <QRect>

#include "window/form_scaling.h"

class QScrollArea;

namespace gauss {

class TForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // The parent of every control; positions are measured from its top-left
  // corner, which is the top-left corner of the client area when unscrolled.
  QWidget* Client() const { return client_; }
  QScrollArea* ScrollArea() const { return scrollArea_; }

  // The outer rectangle on the screen, frame and title bar included.
  void SetDesignedFrame(const QRect& outer);

  // The ratio applied at load: the height of the text "0" in the window's
  // font on this screen over its height in the designed font at 96 pixels
  // per inch. The designed font is the window's font when it is called.
  TScaleRatio LoadScaleRatio() const;

  // Scales the layout as ScaleAtLoad describes, then lets the labels take the
  // size of their captions and the edit boxes the height of their fonts.
  void ScaleAtLoad();

  // The rectangle that holds every control, from the client's origin.
  QSize ControlsExtent() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void FitAutoSizedControls();
  void UpdateExtent();
  void FitOuterSize();

  QScrollArea* scrollArea_;
  QWidget* client_;
  QRect designedFrame_;
  bool outerSizeFitted_ = false;
};

}  // namespace gauss
