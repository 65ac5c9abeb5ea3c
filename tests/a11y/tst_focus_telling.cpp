// What a screen reader is told as a text box takes the focus, in order, as Qt's bridge to AT-SPI
// would pass it on: recorded in process, without a screen reader.
//
// Qt tells of the box's cursor and selection as the focus arrives, before it tells of the focus,
// and a screen reader may speak only what it is told after (Orca 43, Debian 12); Orca 48 (Debian
// 13) speaks the box either way, so only this test holds the program to its part there.

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include "accessibility.h"

namespace {

struct ToldEvent {
  QAccessible::Event type;
  QObject* object;
  int cursor;
  int selectionStart;
  int selectionEnd;
};

QList<ToldEvent> told;

// Stands in for the bridge: Qt hands every event here instead.
void recordTold(QAccessibleEvent* event) {
  ToldEvent record{event->type(), event->object(), -1, -1, -1};
  if (event->type() == QAccessible::TextCaretMoved)
    record.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
  if (event->type() == QAccessible::TextSelectionChanged) {
    const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
    record.selectionStart = selection->selectionStart();
    record.selectionEnd = selection->selectionEnd();
  }
  told.append(record);
}

// A box's cursor and selection as a screen reader would speak them.
QString cursorAndSelection(int cursor, int selectionStart, int selectionEnd) {
  QString text = QStringLiteral("cursor %1").arg(cursor);
  if (selectionStart >= 0 && selectionEnd > selectionStart)
    text += QStringLiteral(", selection %1-%2").arg(selectionStart).arg(selectionEnd);
  return text;
}

QString cursorAndSelectionOf(const QLineEdit& box) {
  return cursorAndSelection(box.cursorPosition(), box.selectionStart(),
                            box.selectionStart() + int(box.selectedText().size()));
}

// What the box was last told of its cursor and of its selection after it was last told it has the
// focus.
QString toldAfterFocus(const QLineEdit& box) {
  qsizetype focus = -1;
  for (qsizetype i = 0; i < told.size(); ++i)
    if (told.at(i).type == QAccessible::Focus && told.at(i).object == &box) focus = i;
  if (focus < 0) return QStringLiteral("no focus told");
  int cursor = -1;
  int selectionStart = -1;
  int selectionEnd = -1;
  for (qsizetype i = focus + 1; i < told.size(); ++i) {
    const ToldEvent& event = told.at(i);
    if (event.object != &box) continue;
    if (event.type == QAccessible::TextCaretMoved) cursor = event.cursor;
    if (event.type == QAccessible::TextSelectionChanged) {
      selectionStart = event.selectionStart;
      selectionEnd = event.selectionEnd;
    }
  }
  if (cursor < 0 && selectionStart < 0) return QStringLiteral("nothing told after the focus");
  return cursorAndSelection(cursor, selectionStart, selectionEnd);
}

// Three boxes in a row in a window of their own; the middle one takes the focus.
struct ThreeBoxes {
  QWidget window;
  QLineEdit* before = new QLineEdit(QStringLiteral("90"), &window);
  QLineEdit* box = new QLineEdit(QStringLiteral("0.1125"), &window);
  QLineEdit* after = new QLineEdit(QStringLiteral("10.125"), &window);

  ThreeBoxes() {
    window.setGeometry(0, 0, 330, 40);
    before->setGeometry(5, 5, 100, 25);
    box->setGeometry(115, 5, 100, 25);
    after->setGeometry(225, 5, 100, 25);
  }
};

enum class Arrival { Tab, ShiftTab, Click, WindowToFront };

}  // namespace

class FocusTellingTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void cursorToldAfterFocus_data();
  void cursorToldAfterFocus();
};

// In the program's order: the support is made while no screen reader listens, as main() makes it
// before Qt's bridge has heard from the accessibility bus, and a screen reader that starts later
// finds it ready. Then, as Qt's own accessibility tests do, a platform that has a bridge (xcb here;
// offscreen has none) is told that a screen reader listens, and the events come to the recorder.
void FocusTellingTest::initTestCase() {
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  QVERIFY2(platform, "the platform has no accessibility bridge: run this test on xcb");
  QVERIFY2(!QAccessible::isActive(), "a screen reader listens before the support is made");
  new ScreenReaderSupport(*qApp, this);
  QAccessible::installUpdateHandler(&recordTold);
  platform->setActive(true);
  QVERIFY(QAccessible::isActive());
}

void FocusTellingTest::cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

// Once the event loop has turned after the focus is told, the box's cursor is told, and its
// selection where its text is selected, whichever way the focus came.
void FocusTellingTest::cursorToldAfterFocus_data() {
  QTest::addColumn<Arrival>("arrival");
  QTest::addColumn<int>("cursor");           // where the box's cursor is left beforehand
  QTest::addColumn<bool>("selectedBefore");  // its text selected whole beforehand
  QTest::addColumn<QString>("toldAfter");
  // Tab and Shift+Tab select a box's text whole, a click past the text leaves the cursor where it
  // was (so that Qt tells nothing of it after the focus), and a window coming to the front leaves
  // the box as it was.
  QTest::newRow("Tab") << Arrival::Tab << 6 << false << "cursor 6, selection 0-6";
  QTest::newRow("Shift+Tab") << Arrival::ShiftTab << 6 << false << "cursor 6, selection 0-6";
  QTest::newRow("a click past the text") << Arrival::Click << 6 << false << "cursor 6";
  QTest::newRow("its window to the front, the text selected")
      << Arrival::WindowToFront << 6 << true << "cursor 6, selection 0-6";
  QTest::newRow("its window to the front, the cursor inside the text")
      << Arrival::WindowToFront << 2 << false << "cursor 2";
}

void FocusTellingTest::cursorToldAfterFocus() {
  QFETCH(Arrival, arrival);
  QFETCH(int, cursor);
  QFETCH(bool, selectedBefore);
  QFETCH(QString, toldAfter);
  ThreeBoxes boxes;
  QWidget elsewhere;
  elsewhere.setGeometry(400, 0, 100, 100);
  boxes.window.show();
  boxes.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&boxes.window));
  QLineEdit& box = *boxes.box;
  box.setCursorPosition(cursor);
  if (selectedBefore) box.selectAll();

  switch (arrival) {
    case Arrival::Tab:
      boxes.before->setFocus();
      told.clear();
      QTest::keyClick(boxes.before, Qt::Key_Tab);
      break;
    case Arrival::ShiftTab:
      boxes.after->setFocus();
      told.clear();
      QTest::keyClick(boxes.after, Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case Arrival::Click:
      boxes.before->setFocus();
      told.clear();
      QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, box.height() / 2));
      break;
    case Arrival::WindowToFront:
      box.setFocus();
      elsewhere.show();
      elsewhere.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
      told.clear();
      boxes.window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&boxes.window));
      break;
  }
  QVERIFY(box.hasFocus());
  QCOMPARE(cursorAndSelectionOf(box), toldAfter);
  QCoreApplication::processEvents();
  QCOMPARE(toldAfterFocus(box), toldAfter);
}

QTEST_MAIN(FocusTellingTest)
#include "tst_focus_telling.moc"
