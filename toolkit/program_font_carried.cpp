#include "program_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>

// Qt's own FreeType engine draws the captions as they are drawn on Linux, and the same on every
// Windows. Qt 6.4's default engine there, GDI, draws the face narrowed to 94 % with broken glyphs
// under Wine 8.0 (a "t" like an "l"), and DirectWrite heavier and wider. A windows platform the
// person names in QT_QPA_PLATFORM, to ask for dark mode say, is given the engine as one more of its
// options unless they name an engine of their own; any other platform is left as it is. Qt reads
// the variable as platforms separated by ';', each a name and options separated by ':'.
void prepareFontRendering() {
  const QString named = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (named.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return;
  }
  QStringList platforms = named.split(QLatin1Char(';'));
  for (QString& platform : platforms) {
    QStringList options = platform.split(QLatin1Char(':'));
    if (options.takeFirst().toLower() != QLatin1String("windows")) continue;
    const bool engineNamed = std::any_of(
        options.cbegin(), options.cend(),
        [](const QString& option) { return option.startsWith(QLatin1String("fontengine=")); });
    if (!engineNamed) platform += QLatin1String(":fontengine=freetype");
  }
  qputenv("QT_QPA_PLATFORM", platforms.join(QLatin1Char(';')).toLocal8Bit());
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
