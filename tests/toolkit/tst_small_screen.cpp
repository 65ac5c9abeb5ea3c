#include <QtTest>

#include "fixed_frame.h"

// Run on an offscreen screen of 800 x 600, where the platform puts a frame of 2 pixels round
// each window. A window lies where it was laid out unless that would leave part of it, frame
// included, off the screen; then it moves just far enough to lie on it.
class SmallScreenTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void windowMovesJustOntoTheScreen_data();
  void windowMovesJustOntoTheScreen();
  void windowPutOffTheScreenLaterStaysThere();
};

void SmallScreenTest::initTestCase() {
  QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
}

void SmallScreenTest::windowMovesJustOntoTheScreen_data() {
  QTest::addColumn<QRect>("clientArea");
  QTest::addColumn<QPoint>("shownAt");

  QTest::newRow("the cost window's place fits") << QRect(363, 110, 311, 339) << QPoint(363, 110);
  QTest::newRow("the download window's place runs off the right")
      << QRect(474, 292, 331, 211) << QPoint(467, 292);
  QTest::newRow("a frame's width off the bottom") << QRect(100, 389, 200, 209) << QPoint(100, 389);
  QTest::newRow("off the bottom") << QRect(100, 500, 200, 200) << QPoint(100, 398);
  QTest::newRow("off the top left") << QRect(-50, -20, 200, 100) << QPoint(2, 2);
  QTest::newRow("larger than the screen: its top left shows")
      << QRect(0, 0, 900, 700) << QPoint(2, 2);
}

void SmallScreenTest::windowMovesJustOntoTheScreen() {
  QFETCH(QRect, clientArea);
  QFETCH(QPoint, shownAt);

  QWidget window;
  placeFixedWindow(window, clientArea);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTRY_COMPARE(window.geometry(), QRect(shownAt, clientArea.size()));
}

void SmallScreenTest::windowPutOffTheScreenLaterStaysThere() {
  QWidget window;
  placeFixedWindow(window, QRect(100, 100, 200, 100));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // Where the user drags it, partly off the screen, it stays, painted again and again.
  window.move(-120, 540);
  QCoreApplication::processEvents();
  const QPoint dragged = window.pos();
  QVERIFY(!window.screen()->availableGeometry().contains(window.frameGeometry()));
  for (int i = 0; i < 3; ++i) window.repaint();
  QCoreApplication::processEvents();
  QCOMPARE(window.pos(), dragged);
}

QTEST_MAIN(SmallScreenTest)
#include "tst_small_screen.moc"
