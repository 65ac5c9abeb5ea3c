#include "fixed_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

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

// Some window managers and compositors give a window a size all the same: full screen, a tile, a
// forced resize (i3, sway, KWin's Fullscreen). Qt then lets the window take that size (on X, and
// on Wayland with Qt 6.8; Qt 6.4 keeps the surface at its fixed size there, and the compositor
// places it), and the design would stay top left on Qt's grey. Instead the design, at its own size,
// is centred in the area given, with black around it, as a compositor letterboxes a fixed-size
// surface. Where the area is smaller than the design in a dimension, the design keeps its top or
// left edge there and loses what lies past the area, as it would at the design size on too small a
// screen.
//
// The window's own children move by the centring offset and the window paints black outside the
// design, so that the controls keep their parents, the accessible tree, the tab order and the
// focus: everything that asks where a control lies (accessible extents, pointer review, tool tips,
// text input) maps its place afresh, and nothing caches one.
class CentreDesignWhenForced : public QObject {
public:
  CentreDesignWhenForced(QWidget& window, const QSize& design) : QObject(&window), design(design) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& window = static_cast<QWidget&>(*watched);
    if (event->type() == QEvent::Resize) place(window);
    if (event->type() == QEvent::Paint && window.size() != design) {
      QPainter painter(&window);
      painter.setClipRegion(QRegion(window.rect()) - designArea());
      painter.fillRect(window.rect(), Qt::black);
    }
    return false;
  }

private:
  QRect designArea() const { return QRect(offset, design); }

  void place(QWidget& window) {
    const QSize spare = window.size() - design;
    const QPoint centred(std::max(0, spare.width() / 2), std::max(0, spare.height() / 2));
    const QPoint shift = centred - offset;
    offset = centred;
    const bool forced = window.size() != design;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow()) continue;
      if (!shift.isNull()) child->move(child->pos() + shift);
      clip(*child, forced);
    }
  }

  // A child reaching past the design (the background picture does) shows only its part within
  // while the window is forced; at the design size the window itself is the edge, and the child
  // is as it was built.
  void clip(QWidget& child, bool forced) {
    const QRect inside = designArea().translated(-child.pos()) & child.rect();
    if (!forced || inside == child.rect()) {
      if (clipped.removeAll(&child)) child.clearMask();
      return;
    }
    child.setMask(QRegion(inside));
    if (!clipped.contains(&child)) clipped.append(&child);
  }

  const QSize design;
  QPoint offset;
  QList<QPointer<QWidget>> clipped;
};

}  // namespace

void placeFixedWindow(QWidget& window, const QRect& clientArea) {
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  window.setGeometry(clientArea.translated(shiftOnto(clientArea, availableAreaFor(clientArea))));
  window.setFixedSize(clientArea.size());
  new KeepOnScreenAtFirstPaint(window);
  new CentreDesignWhenForced(window, clientArea.size());
#ifdef INTERNET_COST_WAYLAND
  refuseMaximisedState(window);
#endif
}
