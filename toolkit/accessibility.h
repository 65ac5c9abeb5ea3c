#pragma once

// What the windows tell a screen reader (AT-SPI on Linux, read by Orca) beyond what Qt 6.4's
// widgets tell it by themselves: results and failures as they happen, the windows as named
// frames, groups of controls by name, and no decoration.

#include <QString>
#include <QWidget>

class QApplication;

// Speaks a message without moving the focus. It has no size, paints nothing, takes no input and
// no focus, so it covers nothing; each announce() shows it anew as a notification, which Orca
// speaks ("notification <message>") every time, the same message twice included. Orca drops
// the text events of a box that has not the focus, so a result written there is not heard.
class Announcer : public QWidget {
  Q_OBJECT

public:
  explicit Announcer(QWidget* parent);

  void announce(const QString& message);
  QString message() const { return message_; }

private:
  QString message_;
};

// Gathers controls, such as the band's option buttons, without painting anything, so that a
// screen reader names the group (its accessibleName) when the focus enters it, and counts its
// members ("1 of 4").
class ControlGroup : public QWidget {
  Q_OBJECT

public:
  using QWidget::QWidget;
};

// Once, in main(), after the QApplication and before any window is built: a widget's accessible
// interface is made the first time anything asks for it, and kept.
// - A window that is a plain QWidget shows as a frame named by its title (Qt gives it the role of
//   an unnamed filler), with its accessibleDescription.
// - ControlGroup shows as a named panel, Announcer as a notification.
// - Widgets passed to hideFromAccessibility() are left out.
// - A text box answers one text attribute run over its whole text, where Qt's own answers an empty
//   run and a screen reader reads the box one character short.
// - A text box reached by Tab or a click is spoken: Qt 6.4 tells of its cursor before it tells of
//   the focus, and Orca then moves its focus silently; the cursor is told again after the focus.
void installAccessibility(QApplication& application);

// Leaves a window's decoration, the background picture, out of what a screen reader is shown.
void hideFromAccessibility(QWidget& decoration);
