#include <QAccessible>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "accessibility.h"
#include "open_window.h"
#include "program_look.h"

// A window manager may give a window of fixed size another size all the same (full screen, a
// tile). Each window then shows its design whole, at its own size, centred on black; what a
// screen reader and the pointer find lies where it is drawn; and back at its design size the
// window is as it was.

namespace {

struct Look {
  QImage pixels;
  QList<QRect> controlPlaces;  // each accessible child's extents, from the window's top left
  QList<QWidget*> focusChain;
  QWidget* focus = nullptr;
};

// What the window system shows of the window: its backing store, as a screenshot would have it.
QImage shownPixels(QWidget& window) {
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

Look lookOf(QWidget& window) {
  Look look;
  look.pixels = shownPixels(window);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
  const QPoint origin = window.mapToGlobal(QPoint());
  for (int i = 0; i < accessible->childCount(); ++i)
    look.controlPlaces.append(accessible->child(i)->rect().translated(-origin));
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
    look.focusChain.append(w);
  look.focus = window.focusWidget();
  return look;
}

// Forces a size as a window manager does, past the fixed size QWidget::resize would keep.
void force(QWidget& window, const QSize& size) {
  window.windowHandle()->resize(size);
  QTRY_COMPARE(window.size(), size);
}

// The first pixel of `shown` inside `area` that differs from `design` placed at `at`, or outside
// it that is not black; empty where all are as they should be.
QString firstWrongPixel(const QImage& shown, const QImage& design, const QPoint& at) {
  const QRect area = QRect(at, design.size()) & shown.rect();
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      const QPoint point(x, y);
      const QRgb wanted = area.contains(point) ? design.pixel(point - at) : qRgb(0, 0, 0);
      if (pixel != wanted)
        return QString("%1,%2 is #%3, not #%4")
            .arg(x)
            .arg(y)
            .arg(pixel & 0xffffff, 6, 16, QChar('0'))
            .arg(wanted & 0xffffff, 6, 16, QChar('0'));
    }
  }
  return {};
}

}  // namespace

class ForcedSizeTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void designCentredOnBlack_data();
  void designCentredOnBlack();
};

void ForcedSizeTest::initTestCase() {
  applyProgramLook(*qApp);
  // A blinking text cursor would make two pictures of the same window differ.
  QApplication::setCursorFlashTime(0);
  new ScreenReaderSupport(*qApp, this);
}

void ForcedSizeTest::designCentredOnBlack_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QSize>("forced");
  QTest::addColumn<QPoint>("offset");
  // i3's full screen and tile on 1024 x 768; an odd spare pixel goes right and down.
  QTest::newRow("cost window full screen") << "cost2" << QSize(1024, 768) << QPoint(356, 214);
  QTest::newRow("cost window tiled") << "cost2" << QSize(1020, 748) << QPoint(354, 204);
  QTest::newRow("cost window odd spare") << "cost2" << QSize(796, 575) << QPoint(242, 118);
  QTest::newRow("download window full screen") << "Form1" << QSize(1024, 768) << QPoint(346, 278);
  QTest::newRow("download window tiled") << "Form1" << QSize(1020, 748) << QPoint(344, 268);
  QTest::newRow("download window odd spare") << "Form1" << QSize(796, 575) << QPoint(232, 182);
  // One pixel to spare each way: the design stays where it was, and the picture behind the
  // controls, which reaches past the design, must still be cut at its edge.
  QTest::newRow("cost window one pixel to spare") << "cost2" << QSize(312, 340) << QPoint(0, 0);
  // Narrower or lower than the design: that edge stays, the rest of the design is cut.
  QTest::newRow("cost window narrower") << "cost2" << QSize(200, 600) << QPoint(0, 130);
  QTest::newRow("download window lower") << "Form1" << QSize(800, 150) << QPoint(234, 0);
  // Past the last control: Qt 6.8 (Debian 13) draws a scroll bar cut by the window's edge one
  // pixel differently from a whole one.
  QTest::newRow("download window smaller") << "Form1" << QSize(320, 200) << QPoint(0, 0);
}

void ForcedSizeTest::designCentredOnBlack() {
  QFETCH(QString, form);
  QFETCH(QSize, forced);
  QFETCH(QPoint, offset);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QSize design = window->size();
  const Look before = lookOf(*window);

  force(*window, forced);
  QTRY_COMPARE(firstWrongPixel(shownPixels(*window), before.pixels, offset), QString());

  const Look forcedLook = lookOf(*window);
  QCOMPARE(forcedLook.focus, before.focus);
  QCOMPARE(forcedLook.focusChain, before.focusChain);
  QCOMPARE(forcedLook.controlPlaces.size(), before.controlPlaces.size());
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
  const QPoint origin = window->mapToGlobal(QPoint());
  for (int i = 0; i < before.controlPlaces.size(); ++i) {
    // The announcer, hidden, has no place.
    if (before.controlPlaces.at(i).isEmpty()) continue;
    const QRect drawn = before.controlPlaces.at(i).translated(offset);
    QCOMPARE(forcedLook.controlPlaces.at(i), drawn);
    // Pointer review finds each control the window shows where it shows it.
    const QPoint centre = drawn.center();
    if (!window->rect().contains(centre)) continue;
    QAccessibleInterface* found =
        accessible->childAt(origin.x() + centre.x(), origin.y() + centre.y());
    QVERIFY2(found && found->object() == accessible->child(i)->object(),
             qPrintable(QString("nothing found at the middle of child %1").arg(i)));
  }

  // Around the design is nothing: neither for a screen reader nor for the pointer, not even where
  // the picture behind the controls reaches past the design.
  const QRect designArea(offset, design);
  for (const QPoint& point : {QPoint(0, 0), QPoint(forced.width() - 1, forced.height() - 1),
                              designArea.topRight() + QPoint(5, 5)}) {
    if (designArea.contains(point) || !window->rect().contains(point)) continue;
    QCOMPARE(window->childAt(point), nullptr);
    QCOMPARE(accessible->childAt(origin.x() + point.x(), origin.y() + point.y()), nullptr);
  }

  force(*window, design);
  QTRY_COMPARE(firstWrongPixel(shownPixels(*window), before.pixels, QPoint()), QString());
  const Look after = lookOf(*window);
  QCOMPARE(after.controlPlaces, before.controlPlaces);
  QCOMPARE(after.focus, before.focus);
}

QTEST_MAIN(ForcedSizeTest)
#include "tst_forced_size.moc"
