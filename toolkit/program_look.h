#pragma once

class QApplication;
class QPalette;
class QWidget;

// The program's look is part of its design: every place and size is fixed, and so are the colours
// and the font the captions were fitted to. Nothing of it comes from the desktop, whose dark
// palettes and larger fonts would leave text unreadable or cut.

// Before the QApplication is made: Qt is not to take fonts and colours from the desktop's theme,
// and draws text as the captions were fitted to.
void declineDesktopLook();

// The colours every window and tool tip is drawn in.
QPalette programPalette();

// The one style, palette and font every window uses.
void applyProgramLook(QApplication& application);

// The window's captions, its labels, option buttons and check boxes bar the picture: orange text
// on opaque black, as every caption of the program is.
void paintCaptions(QWidget& window, const QWidget& picture);
