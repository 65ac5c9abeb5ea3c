#include "wayland_title_bar_maximise.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

#include <cstdint>

// Qt draws its own title bar on Wayland, and no title bar of Qt 6.4 or 6.8 can be told that a
// window keeps its size: Qt 6.4's (Debian 12) and 6.8's (Debian 13) default one draws a maximise
// button whatever the window's flags say, and GNOME's, which 6.8 also has, maximises on a double
// click; none of them reads the flags or the size limits, though Qt does tell the compositor that
// the least and the largest size are the same. Each asks the compositor to maximise the window,
// and Weston answers with a configure of the maximised state at the size of the screen:
// - Qt 6.4 acknowledges it and sends its next frame at the fixed size, which breaks the protocol:
//   Weston 10 ends the connection, and with it the program.
// - Qt 6.8 grows the window to the screen, with the designed one in its top-left corner and grey
//   round it (seen with Weston 14).
// Qt would withdraw the request only once the compositor had confirmed it, too late; so the
// withdrawal is sent here, straight after the request and in the same write, and the compositor,
// reading both before it answers, has nothing to answer. The title bar still offers its button;
// it does nothing.

namespace {

// xdg_toplevel.unset_maximized takes no arguments; the stable xdg-shell protocol fixes its
// number for good.
constexpr std::uint32_t xdgToplevelUnsetMaximized = 10;

// The Wayland client library's two calls, from the copy Qt's Wayland plugin has already loaded.
// The program does not link the library itself: on X it would load it, and libffi with it, at
// every start for nothing, 1.0M instructions to the first paint (bash bench/startup/run.sh
// --instructions).
struct WaylandClient {
  decltype(&wl_proxy_marshal_flags) marshalFlags = nullptr;
  decltype(&wl_proxy_get_version) version = nullptr;
};

const WaylandClient& waylandClient() {
  static const WaylandClient client = [] {
    WaylandClient found;
    if (void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD)) {
      found.marshalFlags =
          reinterpret_cast<decltype(found.marshalFlags)>(dlsym(library, "wl_proxy_marshal_flags"));
      found.version =
          reinterpret_cast<decltype(found.version)>(dlsym(library, "wl_proxy_get_version"));
    }
    return found;
  }();
  return client;
}

bool withdrawMaximise(QWindow& window) {
  const WaylandClient& client = waylandClient();
  auto* toplevel = static_cast<wl_proxy*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("xdg_toplevel", &window));
  if (!toplevel || !client.marshalFlags || !client.version) return false;
  client.marshalFlags(toplevel, xdgToplevelUnsetMaximized, nullptr, client.version(toplevel), 0);
  return true;
}

class MaximisedStateRefusal : public QObject {
public:
  explicit MaximisedStateRefusal(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The widget has its native window by the time it is shown.
    if (watched == &window_ && event->type() == QEvent::Show) watch(window_.windowHandle());
    return false;
  }

private:
  void watch(QWindow* handle) {
    if (!handle || handle == watched_) return;
    watched_ = handle;
    // Qt emits the change while its request still waits in the connection's buffer.
    connect(handle, &QWindow::windowStateChanged, this, [handle] {
      if (!(handle->windowStates() & Qt::WindowMaximized)) return;
      // Qt's record of the state goes back with the request; it sends nothing for that, as the
      // compositor never confirmed the maximised state.
      if (withdrawMaximise(*handle))
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
    });
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
};

}  // namespace

void refuseMaximisedState(QWidget& window) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  new MaximisedStateRefusal(window);
}
