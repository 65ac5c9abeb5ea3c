// What the cost window tells the platform's screen reader bridge of its results and failures, and
// what it names its rate boxes' text by: recorded in process as Qt hands it on, without a screen
// reader. On Linux the bridge is AT-SPI, where Orca speaks the announcer's notification as it is
// shown; on Windows it is UI Automation, which raises nothing for a widget shown, and a message is
// heard only as a UI Automation notification, which Qt's bridge raises for one event alone.

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "accessibility.h"
#include "cost_window.h"
#include "program_look.h"
#include "window_design.h"

namespace {

// The messages a screen reader would hear through the running platform's bridge, in order.
QStringList heard;

// Stands in for the bridge: Qt hands every event here instead, while the interface it is about
// is still as it was when the event was sent.
void recordHeard(QAccessibleEvent* event) {
#ifdef Q_OS_WIN
  // Qt 6.4's UI Automation bridge raises a notification of a value change whose value is a text
  // (QWindowsUiaMainProvider::notifyValueChange); Qt 6.8's of its announcement event alone.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QAccessible::Announcement)
    heard.append(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
#else
  if (event->type() == QAccessible::ValueChanged) {
    const QVariant value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (value.typeId() == QMetaType::QString) heard.append(value.toString());
  }
#endif
#else
  // Orca speaks a notification as it is shown, by its name.
  QAccessibleInterface* accessible = event->accessibleInterface();
  if (event->type() == QAccessible::ObjectShow && accessible &&
      accessible->role() == QAccessible::Notification)
    heard.append(accessible->text(QAccessible::Name));
#endif
}

QTestEventList typedThenEnter(const QString& text) {
  QTestEventList keys;
  keys.addKeyClicks(text);
  keys.addKeyClick(Qt::Key_Return);
  return keys;
}

}  // namespace

class AnnouncementsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void everyMessageHeard_data();
  void everyMessageHeard();
  void rateBoxTextNamed();
};

// In the program's order: the look and the support are made while no screen reader listens, as
// main() makes them. Then, as Qt's own accessibility tests do, a platform that has a bridge (xcb,
// windows; offscreen has none) is told that a screen reader listens, and the events come to the
// recorder.
void AnnouncementsTest::initTestCase() {
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  QVERIFY2(platform, "the platform has no accessibility bridge: run this test on xcb or windows");
  applyProgramLook(*qApp);
  new ScreenReaderSupport(*qApp, this);
  QAccessible::installUpdateHandler(&recordHeard);
  platform->setActive(true);
  QVERIFY(QAccessible::isActive());
}

void AnnouncementsTest::cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

// Each result and failure is heard once, in the window's words, as it happens: the same result
// twice is heard twice.
void AnnouncementsTest::everyMessageHeard_data() {
  QTest::addColumn<bool>("customBand");
  QTest::addColumn<QTestEventList>("minutesInput");
  QTest::addColumn<QStringList>("messages");

  const QString result = QStringLiteral("Total cost (\u00a3) 0.1125");
  QTestEventList twice = typedThenEnter(QStringLiteral("10"));
  twice.addKeyClick(Qt::Key_Return);
  QTestEventList resultThenFailure = typedThenEnter(QStringLiteral("10"));
  resultThenFailure.addKeyClicks(QString(400, QLatin1Char('9')));
  resultThenFailure.addKeyClick(Qt::Key_Return);

  QTest::newRow("a result") << false << typedThenEnter(QStringLiteral("10")) << QStringList{result};
  QTest::newRow("a failure") << true << typedThenEnter(QStringLiteral("30"))
                             << QStringList{QStringLiteral("cost per minute: not a number")};
  QTest::newRow("the same result twice") << false << twice << QStringList{result, result};
  QTest::newRow("a result, then a failure")
      << false << resultThenFailure
      << QStringList{result, QStringLiteral("Minutes Connected: too large to compute")};
}

void AnnouncementsTest::everyMessageHeard() {
  QFETCH(bool, customBand);
  QFETCH(QTestEventList, minutesInput);
  QFETCH(QStringList, messages);
  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  if (customBand) QTest::mouseClick(&control(window, "custom"), Qt::LeftButton);
  heard.clear();
  typeInto(control(window, "mins"), minutesInput);
  QCOMPARE(heard, messages);
}

// A rate box's text is spoken by the box's name when it has the focus. Under UI Automation it is
// an element of its own, named by its own name, which the program gives it; Orca speaks it by the
// box's label, and the program leaves it as Qt makes it.
void AnnouncementsTest::rateBoxTextNamed() {
  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const char* name : {"permin", "xcon"}) {
    auto& box = control<QComboBox>(window, name);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box.lineEdit());
    QVERIFY(text);
#ifdef Q_OS_WIN
    QCOMPARE(text->text(QAccessible::Name), box.accessibleName());
#else
    QCOMPARE(box.lineEdit()->accessibleName(), QString());
#endif
  }
}

QTEST_MAIN(AnnouncementsTest)
#include "tst_announcements.moc"
