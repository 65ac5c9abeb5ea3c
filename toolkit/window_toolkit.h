#pragma once

// What both windows ask of the window toolkit beyond their .ui files: a frame that keeps the
// client area where and as large as it was laid out, result boxes that show a text from its first
// character, and a mark on each input a rule could not use.

#include <QList>

#include "rule_outcome.h"

class Announcer;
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

// Clears every mark in the window: each calculation shows only what it could not use.
void clearInputMarks(QWidget& window);

// A calculation's result: written as writeResult does, and told to a screen reader as the box's
// name and the text ("Total cost (£) 0.1125").
void showResult(QLineEdit& box, const QString& text, Announcer& announcer);

// A failed calculation: a beep, each input it could not use marked with why, and a screen reader
// told which and why ("Minutes Connected: too large to compute").
void showFailure(const QList<QWidget*>& inputs, FailureReason reason, Announcer& announcer);
