// The face of the window's controls. The layout is designed for "MS Sans
// Serif"; where the desktop lacks it, FreeSans (GNU FreeFont) stands in,
// whose captions come closest to the designed widths. The programs carry
// FreeSans and FreeSans Bold in their resources (window/fonts/, with their
// licence) and add them to the application's fonts where the system offers
// no FreeSans, so that every install lays out as designed.
#pragma once

#include <QFont>
#include <QString>

namespace gauss {

// The stand-in face's family name.
inline const QString kWindowFaceFamily = QStringLiteral("FreeSans");

// Adds the carried FreeSans to the application's fonts unless the system
// has that family already. Needs the application object; each call after
// the first finds the family and does nothing.
void ProvideWindowFace();

// "MS Sans Serif" where the desktop has it, else FreeSans, em height
// pixelHeight pixels, fully hinted so that the advances snap to whole
// pixels as the designed face's bitmaps had them.
QFont WindowFont(int pixelHeight, bool bold = false);

}  // namespace gauss
