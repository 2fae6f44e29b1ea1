// Scaling a window's layout at load. The layout is designed for 96 pixels per
// inch and a window font whose text "0" has a design height; on a screen or
// with a font that differs, every control is scaled by the ratio of the
// measured text height to the design height. Every product and quotient is
// rounded to the nearest whole number, halves away from zero.
#pragma once

#include <QRect>

namespace gauss {

inline constexpr int kDesignPixelsPerInch = 96;

// value * numerator / denominator, rounded to nearest, halves away from zero.
int MulDiv(int value, int numerator, int denominator);

struct TScaleRatio {
  int Numerator = 1;    // the measured text height
  int Denominator = 1;  // the design text height
  bool IsIdentity() const { return Numerator == Denominator; }
};

// Left and Top are multiplied by the ratio; the right and bottom edges are
// scaled the same way and the new size is what lies between.
QRect ScaleBounds(const QRect& bounds, TScaleRatio ratio);

// A font of its own is scaled in whole points: its pixel height is turned
// into points at pixelsPerInch, the points are scaled, and the result turned
// back into pixels.
int ScaleFontPixelHeight(int pixelHeight, int pixelsPerInch, TScaleRatio ratio);

// The window font's pixel height on a screen of pixelsPerInch.
int ScreenFontPixelHeight(int designPixelHeight, int pixelsPerInch);

}  // namespace gauss
