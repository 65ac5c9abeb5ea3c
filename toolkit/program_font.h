#pragma once

#include <QFont>

// The windows are laid out for Liberation Sans 2 as FreeType draws it on Linux. On Linux the font
// comes from the system's fonts (Debian's package); Windows has none, so the program carries its
// own copy there and has Qt draw it with FreeType too.

// Before the QApplication is made: how Qt is to draw text.
void prepareFontRendering();

// Once the QApplication is made, before the font is first asked for: makes the font available.
void loadProgramFont();

// The hinting the captions were fitted with.
QFont::HintingPreference programFontHinting();
