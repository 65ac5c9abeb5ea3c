#include "program_font.h"

// Qt draws with FreeType, and fontconfig finds the system's Liberation Sans by name and gives its
// hinting.
void prepareFontRendering() {}
void loadProgramFont() {}
QFont::HintingPreference programFontHinting() { return QFont::PreferDefaultHinting; }
