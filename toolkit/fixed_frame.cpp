#include "fixed_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#ifdef INTERNET_COST_WAYLAND
#include "wayland_title_bar_maximise.h"
#endif

namespace {

// How far `frame` must move to lie within `area`; where it cannot, its top-left corner shows.
QPoint shiftOnto(const QRect& frame, const QRect& area) {
  QPoint shift;
  if (frame.right() > area.right()) shift.rx() = area.right() - frame.right();
  if (frame.left() + shift.x() < area.left()) shift.rx() = area.left() - frame.left();
  if (frame.bottom() > area.bottom()) shift.ry() = area.bottom() - frame.bottom();
  if (frame.top() + shift.y() < area.top()) shift.ry() = area.top() - frame.top();
  return shift;
}

QRect availableAreaFor(const QRect& place) {
  const QScreen* screen = QGuiApplication::screenAt(place.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : place;
}

// The frame is known only once the window system has put it round the window, which it has by
// the window's first paint; the check is made then, once, and never again, so that a window the
// user drags partly off the screen stays where it is put.
class KeepOnScreenAtFirstPaint : public QObject {
public:
  explicit KeepOnScreenAtFirstPaint(QWidget& window) : QObject(&window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto& window = static_cast<QWidget&>(*watched);
    window.removeEventFilter(this);
    const QWindow* handle = window.windowHandle();
    const QRect frame =
        window.geometry().marginsAdded(handle ? handle->frameMargins() : QMargins());
    const QPoint shift = shiftOnto(frame, availableAreaFor(frame));
    if (!shift.isNull()) window.move(window.pos() + shift);
    deleteLater();
    return false;
  }
};

}  // namespace

void placeFixedWindow(QWidget& window, const QRect& clientArea) {
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  window.setGeometry(clientArea.translated(shiftOnto(clientArea, availableAreaFor(clientArea))));
  window.setFixedSize(clientArea.size());
  new KeepOnScreenAtFirstPaint(window);
#ifdef INTERNET_COST_WAYLAND
  refuseMaximisedState(window);
#endif
}
