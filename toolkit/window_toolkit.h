#pragma once

// What both windows ask of the window toolkit beyond their .ui files: a frame that keeps the
// client area where and as large as it was laid out, result boxes that show a text from its first
// character, and a mark on each input a rule could not use.

#include <QList>

#include "rule_outcome.h"

class QLineEdit;
class QRect;
class QString;
class QWidget;

// A fixed-size window with close and minimise buttons whose client area lies at `clientArea`;
// nothing in either window reacts to a change of size. Where that place would leave part of the
// window, frame included, off the screen, the window moves just far enough to lie on it. On
// Wayland it also refuses the maximised state that Qt's own title bar asks for regardless.
void placeFixedWindow(QWidget& window, const QRect& clientArea);

// What a handler writes into a box: the whole text, shown from its first character (the cursor
// brings the rest into view), and as the box's tool tip when it is wider than the box.
void writeResult(QLineEdit& box, const QString& text);

// A failed rule leaves its result box as it was and marks each input it could not use, with a
// tool tip that says why, so the failure shows without sound. The window clears the mark when
// the input's text changes.
void markInput(QWidget& input, FailureReason reason);
void clearInputMark(QWidget& input);
bool isInputMarked(const QWidget& input);

// What a screen reader says of a result just written: the box's name, then its text.
QString resultAnnouncement(const QLineEdit& box);

// What it says of a failure: the names of the inputs the rule could not use, then why.
QString failureAnnouncement(const QList<QWidget*>& inputs, FailureReason reason);
