#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QtTest>
#include <memory>

#include "cost_window.h"
#include "download_window.h"
#include "program_look.h"

namespace {

std::unique_ptr<QWidget> openWindow(const QString& form) {
  std::unique_ptr<QWidget> window;
  if (form == "cost2") window = std::make_unique<CostWindow>();
  if (form == "Form1") window = std::make_unique<DownloadWindow>();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return {};
  return window;
}

QWidget& control(const QWidget& window, const QString& name) {
  auto* found = window.findChild<QWidget*>(name);
  if (!found) qFatal("no control %s", qPrintable(name));
  return *found;
}

// Where the control writes its caption, and how.
QRect captionRect(const QWidget& control, int* flags) {
  *flags = Qt::AlignLeft | Qt::AlignVCenter;
  if (qobject_cast<const QLabel*>(&control)) {
    *flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    return control.contentsRect();
  }
  if (auto box = qobject_cast<const QCheckBox*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto option = qobject_cast<const QRadioButton*>(&control)) {
    QStyleOptionButton styleOption;
    styleOption.initFrom(option);
    return option->style()->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option);
  }
  auto& button = static_cast<const QPushButton&>(control);
  QStyleOptionButton option;
  option.initFrom(&button);
  *flags = Qt::AlignCenter;
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

QString caption(const QWidget& control) {
  if (auto label = qobject_cast<const QLabel*>(&control)) return label->text();
  return static_cast<const QAbstractButton&>(control).text();
}

// The caption drawn as the control draws it but without its clip, on a black ground twice the
// control's size: where its ink lies, and in how many lines.
QRect inkOf(const QWidget& control, const QRect& box, int flags, int* lines) {
  QImage canvas(control.size() * 2, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  painter.setFont(control.font());
  painter.setPen(Qt::white);
  QRect used;
  painter.drawText(box, flags | Qt::TextDontClip, caption(control), &used);
  painter.end();
  *lines = qRound(double(used.height()) / QFontMetrics(control.font()).lineSpacing());

  QRect ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qGray(canvas.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
  return ink;
}

bool isOrangeOnBlack(QRgb pixel) {
  // Orange (255, 128, 0) blended into black by the text's edges keeps red about twice green.
  return qBlue(pixel) == 0 && std::abs(qRed(pixel) - 2 * qGreen(pixel)) <= 4;
}

}  // namespace

class WindowLookTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void captionsReadWhole_data();
  void captionsReadWhole();
  void captionBoxesAreOrangeOnBlack_data();
  void captionBoxesAreOrangeOnBlack();
  void pictureShowsWhereNothingCoversIt_data();
  void pictureShowsWhereNothingCoversIt();
};

void WindowLookTest::initTestCase() { applyProgramLook(*qApp); }

void WindowLookTest::captionsReadWhole_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("wraps");

  const QStringList costWraps = {"Label7", "Label10", "Label13"};
  for (const char* name :
       {"option1", "Option2", "Option3", "Check1", "Check2", "custom", "Command2", "exit", "Label7",
        "Label9", "Label12", "Label10", "Label11", "Label13", "Label6", "Label8"}) {
    QTest::addRow("cost window %s", name) << "cost2" << name << costWraps.contains(name);
  }
  const QStringList downloadWraps = {"Label7", "Label3", "Label4"};
  for (const char* name :
       {"Command2", "Command1", "Label7", "Label6", "Label5", "Label4", "Label3"}) {
    QTest::addRow("download window %s", name) << "Form1" << name << downloadWraps.contains(name);
  }
}

void WindowLookTest::captionsReadWhole() {
  QFETCH(QString, form);
  QFETCH(QString, name);
  QFETCH(bool, wraps);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QWidget& captioned = control(*window, name);
  int flags = 0;
  const QRect box = captionRect(captioned, &flags);
  int lines = 0;
  const QRect ink = inkOf(captioned, box, flags, &lines);
  QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                                             .arg(ink.x())
                                             .arg(ink.y())
                                             .arg(ink.width())
                                             .arg(ink.height())
                                             .arg(box.x())
                                             .arg(box.y())
                                             .arg(box.width())
                                             .arg(box.height())));
  QCOMPARE(lines > 1, wraps);
}

void WindowLookTest::captionBoxesAreOrangeOnBlack_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("name");
  for (const char* name :
       {"Label7", "Label9", "Label12", "Label10", "Label11", "Label13", "Label6", "Label8",
        "option1", "Option2", "Option3", "Check1", "Check2", "custom"}) {
    QTest::addRow("cost window %s", name) << "cost2" << name;
  }
  for (const char* name : {"Label7", "Label6", "Label5", "Label4", "Label3"})
    QTest::addRow("download window %s", name) << "Form1" << name;
}

void WindowLookTest::captionBoxesAreOrangeOnBlack() {
  QFETCH(QString, form);
  QFETCH(QString, name);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QWidget& captioned = control(*window, name);
  // An option button's or check box's mark is the toolkit's; only its caption's box is ours.
  int flags = 0;
  QRect box =
      qobject_cast<const QLabel*>(&captioned) ? captioned.rect() : captionRect(captioned, &flags);
  box.translate(captioned.pos());
  const QImage shot = window->grab().toImage();

  int orangePixels = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      QVERIFY2(isOrangeOnBlack(pixel),
               qPrintable(QStringLiteral("%1 at %2,%3").arg(QColor(pixel).name()).arg(x).arg(y)));
      if (qRed(pixel) >= 192) ++orangePixels;
    }
  }
  QVERIFY(orangePixels > 0);
}

void WindowLookTest::pictureShowsWhereNothingCoversIt_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QPoint>("pictureOffset");  // where the picture's pixel comes from

  for (QPoint point :
       {QPoint(2, 2), QPoint(150, 60), QPoint(300, 300), QPoint(60, 300), QPoint(310, 338)}) {
    QTest::addRow("cost window at %d,%d", point.x(), point.y()) << "cost2" << point << QPoint();
  }
  for (QPoint point : {QPoint(2, 2), QPoint(100, 40), QPoint(120, 190), QPoint(330, 210)}) {
    QTest::addRow("download window at %d,%d", point.x(), point.y())
        << "Form1" << point << QPoint(0, 8);
  }
}

void WindowLookTest::pictureShowsWhereNothingCoversIt() {
  QFETCH(QString, form);
  QFETCH(QPoint, point);
  QFETCH(QPoint, pictureOffset);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  const QWidget* shown = window->childAt(point);
  QVERIFY(shown);
  QVERIFY(shown->objectName().startsWith("Image"));

  const QImage picture(":/assets/background.bmp");
  QCOMPARE(picture.size(), QSize(390, 375));
  QCOMPARE(QColor(window->grab().toImage().pixel(point)),
           QColor(picture.pixel(point + pictureOffset)));
}

QTEST_MAIN(WindowLookTest)
#include "tst_window_look.moc"
