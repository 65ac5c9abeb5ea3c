#pragma once

// What the windows tell a screen reader (AT-SPI on Linux, read by Orca) beyond what Qt 6.4's
// widgets tell it by themselves: results and failures as they happen, the windows as named
// frames, groups of controls by name, no decoration, and every text box's text whole.

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QWidget>

class QApplication;

// Speaks a message without moving the focus. It has no size, paints nothing, takes no input and
// no focus, so it covers nothing; each announce() shows it anew as a notification, which Orca
// speaks ("notification <message>") every time, the same message twice included, and its message
// is its accessible name. Orca drops the text events of a box that has not the focus, so a result
// written there is not heard. On Windows, where UI Automation tells nothing of a widget shown,
// the message is also raised as a notification (screen_reader_platform.h).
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

// What the program adds to what Qt 6.4 tells a screen reader, and mends in it. One is made in
// main(), after the QApplication and before any window is built, and lives as long as the windows:
// a widget's accessible interface is made the first time anything asks for it, and kept.
// - A window passed to markAsWindow() shows as a frame named by its title (Qt gives a plain
//   QWidget the role of an unnamed filler), with its accessibleDescription.
// - ControlGroup shows as a named panel, Announcer as a notification.
// - Widgets passed to hideFromAccessibility() are left out.
// - A text box answers one text attribute run over its whole text, where Qt's own answers an empty
//   run and a screen reader reads the box one character short.
// - A text box reached by Tab, a click or its window coming to the front is spoken whole: Qt tells
//   of its cursor and selection before it tells of its focus, and they are told again after.
class ScreenReaderSupport : public QObject {
  Q_OBJECT

public:
  explicit ScreenReaderSupport(QApplication& application, QObject* parent = nullptr);
  ~ScreenReaderSupport() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static QAccessibleInterface* accessibleFor(const QString& className, QObject* object);

  QApplication& application;
  // Qt's line edits answer empty text attribute runs, so the program's interface stands in.
  const bool mendLineEditRuns;
};

// Shows a window to a screen reader as a frame named by its title. The first thing in the window's
// constructor: Qt makes a widget's interface the first time anything asks for it, as the form's
// setAccessibleDescription does, and keeps it.
void markAsWindow(QWidget& window);

// Leaves a window's decoration, the background picture, out of what a screen reader is shown.
void hideFromAccessibility(QWidget& decoration);
