#pragma once

// Where no display can be opened, or no platform plugin loaded, Qt gives up with a fatal message
// that blames the installation ("Reinstalling the application may fix this problem") and aborts,
// with a core dump. A guard made just before the application object holds back what Qt says while
// that object is made: if Qt gives up, the program says in one line on standard error that it has
// no window and why (no display, or Qt's reason: a platform plugin it could not find, or found but
// could not load, with what was said of it) and exits with status 1; once the display is open, what
// was held back goes out as it would have.

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

class NoDisplayGuard {
public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

  // The application object is made: Qt's messages go out again, the held ones first.
  void displayOpened();

private:
  struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
  };

  static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
  // Why Qt could open no window, from what it said before its fatal message.
  std::string whyNoWindow(const QString& fatal) const;

  QtMessageHandler passOn_;
  std::mutex heldLock_;  // Qt's platform plugins may speak from threads of their own.
  std::vector<HeldMessage> held_;
  bool holding_ = true;
};
