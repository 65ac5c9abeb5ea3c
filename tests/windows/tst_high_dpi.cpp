#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "open_window.h"
#include "program_look.h"
#include "window_designs.h"

// Run with QT_SCALE_FACTOR=2: a screen of twice the density shows the windows as designed, only
// sharper, so every control covers twice its designed pixels and the picture is drawn at twice
// its size rather than left at its own size in a corner.
class HighDpiTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void controlsTakeTwiceTheirPixels_data();
  void controlsTakeTwiceTheirPixels();
  void pictureIsDrawnAtTwiceItsSize_data();
  void pictureIsDrawnAtTwiceItsSize();
};

void HighDpiTest::initTestCase() {
  applyProgramLook(*qApp);
  QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void HighDpiTest::controlsTakeTwiceTheirPixels_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<bool>("isLabel");
  for (const ControlDesign& c : costDesign) {
    QTest::addRow("cost window %s", qPrintable(c.name))
        << "cost2" << c.name << c.place << (c.kind == "QLabel" && !c.name.startsWith("Image"));
  }
  for (const ControlDesign& c : downloadDesign) {
    QTest::addRow("download window %s", qPrintable(c.name))
        << "Form1" << c.name << c.place << (c.kind == "QLabel" && !c.name.startsWith("Image"));
  }
}

void HighDpiTest::controlsTakeTwiceTheirPixels() {
  QFETCH(QString, form);
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QFETCH(bool, isLabel);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QWidget* control = window->findChild<QWidget*>(name);
  QVERIFY(control);
  const qreal ratio = control->devicePixelRatioF();
  QCOMPARE(ratio, 2.0);
  const QRect devicePlace(control->mapTo(window.get(), QPoint()) * ratio, control->size() * ratio);
  QCOMPARE(devicePlace, QRect(place.topLeft() * 2, place.size() * 2));

  if (isLabel) {
    // The black box fills every device pixel of the doubled box: nothing of the picture, which
    // holds no pure black, shows through at its corners.
    const QImage shot = window->grab().toImage();
    QCOMPARE(shot.size(), window->size() * 2);
    const QRect box = devicePlace.intersected(shot.rect());
    for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
      QCOMPARE(QColor(shot.pixel(corner)), QColor(Qt::black));
  }
}

void HighDpiTest::pictureIsDrawnAtTwiceItsSize_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QPoint>("point");          // in the layout's pixels, where nothing covers it
  QTest::addColumn<QPoint>("pictureOffset");  // where the picture's pixel comes from

  for (const QPoint point : {QPoint(2, 2), QPoint(150, 60), QPoint(300, 300), QPoint(310, 338)})
    QTest::addRow("cost window at %d,%d", point.x(), point.y()) << "cost2" << point << QPoint();
  for (const QPoint point : {QPoint(2, 2), QPoint(100, 40), QPoint(330, 210)}) {
    QTest::addRow("download window at %d,%d", point.x(), point.y())
        << "Form1" << point << QPoint(0, 8);
  }
}

void HighDpiTest::pictureIsDrawnAtTwiceItsSize() {
  QFETCH(QString, form);
  QFETCH(QPoint, point);
  QFETCH(QPoint, pictureOffset);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QImage shot = window->grab().toImage();
  const QImage picture(":/assets/background.bmp");
  const QRgb expected = picture.pixel(point + pictureOffset);
  // Each pixel of the picture becomes a square of four device pixels. The toolkit may smooth the
  // doubling, which blends in a shade of the neighbours; the picture's neighbours differ little.
  for (const QPoint within : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
    const QRgb shown = shot.pixel(point * 2 + within);
    const int difference = std::max({std::abs(qRed(shown) - qRed(expected)),
                                     std::abs(qGreen(shown) - qGreen(expected)),
                                     std::abs(qBlue(shown) - qBlue(expected))});
    QVERIFY2(difference <= 3, qPrintable(QStringLiteral("%1 where the picture has %2")
                                             .arg(QColor(shown).name(), QColor(expected).name())));
  }
}

QTEST_MAIN(HighDpiTest)
#include "tst_high_dpi.moc"
