#include "program_font.h"

#include <QFontDatabase>
#include <QString>
#include <QtGlobal>

// Qt's own FreeType engine draws the captions as they are drawn on Linux, and the same on every
// Windows. Qt 6.4's default engine there, GDI, draws the face narrowed to 94 % with broken glyphs
// under Wine 8.0 (a "t" like an "l"), and DirectWrite heavier and wider. A platform the user
// names in QT_QPA_PLATFORM is left as it is.
void prepareFontRendering() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

// Windows has no Liberation Sans: the copy built into the program is added to the program's own
// fonts, for it alone. Without it every caption would fall back to a wider face and be cut.
void loadProgramFont() {
  static const bool loaded =
      QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf")) >= 0;
  if (!loaded) qWarning("the program's font, Liberation Sans, could not be loaded");
}

// fontconfig's default on Debian, slight hinting, is vertical only; Qt's FreeType engine on
// Windows would hint fully, and round each glyph's advance to a whole pixel.
QFont::HintingPreference programFontHinting() { return QFont::PreferVerticalHinting; }
