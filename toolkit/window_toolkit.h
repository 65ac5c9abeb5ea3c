#pragma once

// What both windows ask of the window toolkit beyond their .ui files: a frame that keeps the
// client area where and as large as it was laid out, and a mark on an input that holds no number.

class QRect;
class QWidget;

// A fixed-size window with close and minimise buttons whose client area lies at `clientArea`;
// nothing in either window reacts to a change of size. On Wayland it also refuses the maximised
// state that Qt's own title bar asks for regardless.
void placeFixedWindow(QWidget& window, const QRect& clientArea);

// A failed rule leaves its result box as it was and marks the input it could not read, so the
// user sees what to fix; the window clears the mark when the input's text changes.
void markNotANumber(QWidget& input);
void clearNotANumberMark(QWidget& input);
