#pragma once

// Where the program's windows open, and that they keep their size: every place and size is part
// of their design, and nothing in either window reacts to a change of size.

class QRect;
class QWidget;

// A fixed-size window with close and minimise buttons whose client area lies at `clientArea`.
// Where that place would leave part of the window, frame included, off the screen, the window
// moves just far enough to lie on it, once, when it first shows. On Wayland it also refuses the
// maximised state that Qt's own title bar asks for regardless. Given another size all the same
// (full screen, a tile), it shows its design whole at its own size, centred on black.
void placeFixedWindow(QWidget& window, const QRect& clientArea);
