#include <QScreen>
#include <QtTest>

#include "fixed_frame.h"

// Run on two offscreen screens side by side, 1024 x 768 on the left and 1280 x 1024 on the right,
// with a frame of 2 pixels round each window. Below the left screen lies a corner that neither
// shows: a window kept within the two screens' bounding box can end up there, or across the edge
// between them. Each window must lie whole on one screen, moved just far enough onto the one that
// holds its middle, or onto the first where none does.
class TwoScreensTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void windowEndsWholeOnOneScreen_data();
  void windowEndsWholeOnOneScreen();
};

void TwoScreensTest::initTestCase() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QCOMPARE(screens.size(), 2);
  QCOMPARE(screens[0]->availableGeometry(), QRect(0, 0, 1024, 768));
  QCOMPARE(screens[1]->availableGeometry(), QRect(1024, 0, 1280, 1024));
}

void TwoScreensTest::windowEndsWholeOnOneScreen_data() {
  QTest::addColumn<QRect>("clientArea");
  QTest::addColumn<QPoint>("shownAt");

  QTest::newRow("in the corner below the shorter screen")
      << QRect(300, 700, 311, 339) << QPoint(300, 427);
  QTest::newRow("across the edge, its middle on the taller screen, running off its bottom")
      << QRect(900, 800, 311, 339) << QPoint(1026, 683);
  QTest::newRow("across the edge, its middle on the shorter screen")
      << QRect(800, 100, 311, 339) << QPoint(711, 100);
  QTest::newRow("on the taller screen, lower than the shorter one reaches")
      << QRect(1500, 900, 311, 100) << QPoint(1500, 900);
}

void TwoScreensTest::windowEndsWholeOnOneScreen() {
  QFETCH(QRect, clientArea);
  QFETCH(QPoint, shownAt);

  QWidget window;
  placeFixedWindow(window, clientArea);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTRY_COMPARE(window.geometry(), QRect(shownAt, clientArea.size()));
  const QRect frame = window.frameGeometry();
  const QList<QScreen*> screens = QGuiApplication::screens();
  QVERIFY2(std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->availableGeometry().contains(frame); }),
           qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())));
}

QTEST_MAIN(TwoScreensTest)
#include "tst_two_screens.moc"
