#include "window_toolkit.h"

#include "accessibility.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QWindow>

#ifdef INTERNET_COST_WAYLAND
#include "wayland_window_state.h"
#endif

namespace {

// Light red under black text reads at 14:1.
const QColor markedBase(255, 200, 200);
const char* const unmarkedPaletteProperty = "unmarkedPalette";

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

// The room QLineEdit leaves for its text: inside its frame and text margins, less the two pixels
// it keeps clear on either side.
int textRoom(const QLineEdit& box) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.lineWidth =
      box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  return contents.marginsRemoved(box.textMargins()).width() - 2 * 2;
}

QString reasonText(FailureReason reason) {
  switch (reason) {
    case FailureReason::notANumber:
      return QCoreApplication::translate("window_toolkit", "not a number");
    case FailureReason::tooLarge:
      return QCoreApplication::translate("window_toolkit", "too large to compute");
  }
  return {};
}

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

void writeResult(QLineEdit& box, const QString& text) {
  clearInputMark(box);
  box.setText(text);
  // A new text leaves the cursor at its end, which would show a long result's last digits.
  box.setCursorPosition(0);
  const bool wider = QFontMetrics(box.font()).horizontalAdvance(text) > textRoom(box);
  box.setToolTip(wider ? text : QString());
}

void markInput(QWidget& input, FailureReason reason) {
  if (!isInputMarked(input)) {
    // An input that takes the window's colours goes back to taking them: an empty palette.
    const bool ownColours = input.testAttribute(Qt::WA_SetPalette);
    input.setProperty(unmarkedPaletteProperty, ownColours ? input.palette() : QPalette());
  }
  QPalette palette = input.palette();
  palette.setColor(QPalette::Base, markedBase);
  input.setPalette(palette);
  input.setToolTip(reasonText(reason));
}

void clearInputMark(QWidget& input) {
  if (!isInputMarked(input)) return;
  input.setPalette(input.property(unmarkedPaletteProperty).value<QPalette>());
  input.setProperty(unmarkedPaletteProperty, QVariant());
  input.setToolTip(QString());
}

bool isInputMarked(const QWidget& input) {
  return input.property(unmarkedPaletteProperty).isValid();
}

void clearInputMarks(QWidget& window) {
  for (QWidget* input : window.findChildren<QWidget*>()) clearInputMark(*input);
}

void showResult(QLineEdit& box, const QString& text, Announcer& announcer) {
  writeResult(box, text);
  announcer.announce(box.accessibleName() + QLatin1Char(' ') + box.text());
}

void showFailure(const QList<QWidget*>& inputs, FailureReason reason, Announcer& announcer) {
  QApplication::beep();
  QStringList names;
  for (QWidget* input : inputs) {
    markInput(*input, reason);
    names << input->accessibleName();
  }
  const QString last = names.takeLast();
  const QString which = names.isEmpty() ? last
                                        : QCoreApplication::translate("window_toolkit", "%1 and %2")
                                              .arg(names.join(QStringLiteral(", ")), last);
  announcer.announce(which + QStringLiteral(": ") + reasonText(reason));
}
