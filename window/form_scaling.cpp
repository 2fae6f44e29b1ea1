/*
 * Scales positions, sizes and font heights in whole numbers; each step rounds through MulDiv,
 * whose denominator must not be zero.
 */
#include "window/form_scaling.h"

#include <cstdint>
#include <cstdlib>

namespace gauss {

int MulDiv(int value, int numerator, int denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = std::llabs(denominator) / 2;
  // Rounding works on magnitudes and the sign goes back on last: -5 * 1 / 2 gives (5 + 1) / 2 = 3,
  // hence -3.
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect ScaleBounds(const QRect& bounds, TScaleRatio ratio) {
  if (ratio.IsIdentity()) return bounds;
  const int left = MulDiv(bounds.x(), ratio.Numerator, ratio.Denominator);
  const int top = MulDiv(bounds.y(), ratio.Numerator, ratio.Denominator);
  // Edges are scaled, not the width, so controls that touch still touch: x 1, width 1 at 3/2 gives
  // edges 2 and 3, width 1.
  const int right = MulDiv(bounds.x() + bounds.width(), ratio.Numerator, ratio.Denominator);
  const int bottom = MulDiv(bounds.y() + bounds.height(), ratio.Numerator, ratio.Denominator);
  return QRect(left, top, right - left, bottom - top);
}

int ScaleFontPixelHeight(int pixelHeight, int pixelsPerInch, TScaleRatio ratio) {
  // Without this, 10 pixels at 96 per inch would become 8 points and come back as 11.
  if (ratio.IsIdentity()) return pixelHeight;
  const int points = MulDiv(pixelHeight, 72, pixelsPerInch);
  const int scaled = MulDiv(points, ratio.Numerator, ratio.Denominator);
  return MulDiv(scaled, pixelsPerInch, 72);
}

int ScreenFontPixelHeight(int designPixelHeight, int pixelsPerInch) {
  if (pixelsPerInch == kDesignPixelsPerInch) return designPixelHeight;
  return MulDiv(designPixelHeight, pixelsPerInch, kDesignPixelsPerInch);
}

}  // namespace gauss
