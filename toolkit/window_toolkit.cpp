#include "window_toolkit.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

#ifdef INTERNET_COST_WAYLAND
#include "wayland_window_state.h"
#endif

namespace {
const QColor notANumberBase(255, 200, 200);
}

void placeFixedWindow(QWidget& window, const QRect& clientArea) {
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  window.setGeometry(clientArea);
  window.setFixedSize(clientArea.size());
#ifdef INTERNET_COST_WAYLAND
  refuseMaximisedState(window);
#endif
}

void markNotANumber(QWidget& input) {
  QPalette palette = input.palette();
  palette.setColor(QPalette::Base, notANumberBase);
  input.setPalette(palette);
}

void clearNotANumberMark(QWidget& input) {
  if (input.palette().color(QPalette::Base) == notANumberBase) input.setPalette(QPalette());
}
