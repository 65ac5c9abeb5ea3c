#include "no_display_guard.h"

#include <cstdio>
#include <cstdlib>

namespace {

NoDisplayGuard* activeGuard = nullptr;

}  // namespace

NoDisplayGuard::NoDisplayGuard() : passOn_(qInstallMessageHandler(&handleMessage)) {
  activeGuard = this;
}

NoDisplayGuard::~NoDisplayGuard() { displayOpened(); }

void NoDisplayGuard::displayOpened() {
  std::vector<HeldMessage> held;
  {
    std::lock_guard lock(heldLock_);
    if (!holding_) return;
    holding_ = false;
    held.swap(held_);
  }
  qInstallMessageHandler(passOn_);
  for (const HeldMessage& message : held)
    qt_message_output(message.type,
                      QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                      message.text);
}

void NoDisplayGuard::handleMessage(QtMsgType type, const QMessageLogContext& context,
                                   const QString& text) {
  NoDisplayGuard& guard = *activeGuard;
  {
    std::lock_guard lock(guard.heldLock_);
    if (guard.holding_) {
      if (type == QtFatalMsg) {
        // While the application object is made, Qt's one fatal message is the one that says no
        // platform plugin could be started: each it tried failed to reach its display. Its own
        // words, and the warnings before them, would send the user to reinstall; an exit here
        // comes before its abort.
        std::fputs(
            "internet-cost: cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)\n",
            stderr);
        std::_Exit(1);
      }
      guard.held_.push_back({type, context.category ? context.category : "default", text});
      return;
    }
  }
  // A message that raced the guard's release goes where every later one does.
  qt_message_output(type, context, text);
}
