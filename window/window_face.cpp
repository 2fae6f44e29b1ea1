/*
 * Chooses the font of the window's controls; ProvideWindowFace registers the fallback family that
 * WindowFont names second, so it belongs before the first use of such a font.
 */
#include "window/window_face.h"

#include <QFontDatabase>
#include <QStringList>

namespace gauss {

void ProvideWindowFace() {
  if (QFontDatabase::families().contains(kWindowFaceFamily)) return;
  // Regular and bold are separate files of one family.
  for (const char* file : {":/fonts/FreeSans.ttf", ":/fonts/FreeSansBold.ttf"})
    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

QFont WindowFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), kWindowFaceFamily});
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace gauss
