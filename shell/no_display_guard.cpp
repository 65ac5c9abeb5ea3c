#include "no_display_guard.h"

#include "no_window_notice.h"

#include <QStringList>
#include <cstdlib>

namespace {

NoDisplayGuard* activeGuard = nullptr;

// The platform plugin Qt names at the start of a quoted part of `text`, or nothing.
QString quotedName(const QString& text, const QString& before) {
  if (!text.startsWith(before)) return {};
  const qsizetype end = text.indexOf(QLatin1Char('"'), before.size());
  return end < 0 ? QString() : text.mid(before.size(), end - before.size());
}

}  // namespace

// Qt tries the platform plugins in turn. Of each that fails it says last that it could not find
// it, or (as information) that it found it but could not load it; before that come the plugin's
// and Qt's own warnings about it, such as xcb's and Wayland's that their display did not answer,
// or Qt's, from 6.5, that xcb needs libxcb-cursor0, which 6.8 says after xcb's own words whatever
// they were (Qt 6.4 and 6.8 word and order the rest alike). Only if every plugin tried reached no
// display is the fault no display; otherwise the line names each plugin's fault, with the
// warnings said about one Qt found but could not load.
std::string NoDisplayGuard::whyNoWindow(const QString& fatal) const {
  static const QString notFound = QStringLiteral("Could not find the Qt platform plugin \"");
  static const QString notLoaded = QStringLiteral("Could not load the Qt platform plugin \"");
  QStringList faults;
  bool onlyDisplaysUnreached = true;
  // What was said about the plugin being tried: each plugin's starts empty.
  bool displayUnreached = false;
  QStringList said;
  for (const HeldMessage& message : held_) {
    if (const QString name = quotedName(message.text, notFound); !name.isEmpty()) {
      faults << QStringLiteral("could not find the Qt platform plugin \"%1\"").arg(name);
      onlyDisplaysUnreached = false;
    } else if (const QString name = quotedName(message.text, notLoaded); !name.isEmpty()) {
      if (displayUnreached) {
        faults << QStringLiteral("the Qt platform plugin \"%1\" reached no display").arg(name);
      } else {
        QString fault = QStringLiteral("could not load the Qt platform plugin \"%1\"").arg(name);
        if (!said.isEmpty()) fault += QStringLiteral(" (%1)").arg(said.join(QLatin1String("; ")));
        faults << fault;
        onlyDisplaysUnreached = false;
      }
    } else {
      if ((message.category == "qt.qpa.xcb" &&
           message.text.startsWith(QLatin1String("could not connect to display"))) ||
          message.text.startsWith(QLatin1String("Failed to create wl_display")))
        displayUnreached = true;
      // Qt 6.8 says, before it tries any plugin, that it left a locale that is not UTF-8: no
      // plugin's reason.
      else if (message.type != QtDebugMsg && message.type != QtInfoMsg &&
               !message.text.startsWith(QLatin1String("Detected locale")))
        said << message.text.simplified();
      continue;
    }
    displayUnreached = false;
    said.clear();
  }
  if (!faults.isEmpty() && onlyDisplaysUnreached)
    return "no display (set DISPLAY or WAYLAND_DISPLAY)";
  // Any other fatal message: its first sentence, without Qt's advice that follows.
  if (faults.isEmpty())
    faults << fatal.section(QLatin1Char('\n'), 0, 0).section(QLatin1String(". "), 0, 0);
  return faults.join(QLatin1String("; ")).toStdString();
}

NoDisplayGuard::NoDisplayGuard() : passOn_(qInstallMessageHandler(&handleMessage)) {
  activeGuard = this;
  holdToolkitNotice();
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
  releaseToolkitNotice();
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
        // platform plugin could be started. Its own words, and the warnings before them, would
        // send the user to reinstall; the one line says why, and an exit here comes before its
        // abort and core dump.
        tellNoWindow("cannot open a window: " + guard.whyNoWindow(text));
        std::_Exit(1);
      }
      guard.held_.push_back({type, context.category ? context.category : "default", text});
      return;
    }
  }
  // A message that raced the guard's release goes where every later one does.
  qt_message_output(type, context, text);
}
