/*
 * Drives the connection-cost window as a user would and checks the cost it writes, the inputs it
 * marks as bad and what a screen reader is told. Each test builds its own window, finds widgets by
 * object name through control, and replays stored key and mouse events with typeInto. Slots ending
 * in _data fill the tables whose rows feed the test of the same name. Enter in the mins box is
 * what starts a computation, so the tests set band, discounts and rates first, enter the minutes
 * last and then read tcost.
 */
#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

#include "cost_window.h"
#include "program_look.h"
#include "window_design.h"
#include "window_designs.h"

namespace {

const QColor lightGrey(192, 192, 192);

// The order counts: rateLists compares position by position, and pressedDown picks by position, so
// two presses reach 0.02. The three-decimal rates stand after 0.15, not in numeric order.
const QStringList perMinuteItems = {"0.01", "0.02",  "0.03",  "0.04",  "0.05",  "0.06", "0.07",
                                    "0.08", "0.09",  "0.10",  "0.11",  "0.12",  "0.13", "0.14",
                                    "0.15", "0.015", "0.025", "0.035", "0.045", "0.055"};
// Ten presses of Down reach the tenth entry, 0.10. The list goes from 0.13 straight to 0.15, so
// from the fourteenth entry on a position no longer equals the value in hundredths.
const QStringList connectionItems = {"0.01",  "0.02",  "0.03",  "0.04",  "0.05", "0.06",  "0.07",
                                     "0.08",  "0.09",  "0.10",  "0.11",  "0.12", "0.13",  "0.15",
                                     "0.16",  "0.17",  "0.18",  "0.19",  "0.20", "0.005", "0.015",
                                     "0.025", "0.035", "0.045", "0.055", "0.065"};

// Only records the key clicks; nothing is sent until the list is played on a widget. That lets a
// table row hold input for a window that does not exist yet.
QTestEventList typed(const QString& text) {
  QTestEventList keys;
  keys.addKeyClicks(text);
  return keys;
}

// An empty text leaves Enter alone. That serves both the empty minutes box and a second Enter on
// minutes that are already there.
QTestEventList typedThenEnter(const QString& text) {
  QTestEventList keys = typed(text);
  keys.addKeyClick(Qt::Key_Return);
  return keys;
}

// With no current item (index -1) the first press picks entry 0, so n presses pick entry n - 1:
// pressedDown(2) on permin gives 0.02.
QTestEventList pressedDown(int times) {
  QTestEventList keys;
  for (int i = 0; i < times; ++i) keys.addKeyClick(Qt::Key_Down);
  return keys;
}

// A key whose event carries no text, as some platforms send keypad Enter: the key alone counts.
class KeyClickWithoutText : public QTestEvent {
public:
  KeyClickWithoutText(Qt::Key key, Qt::KeyboardModifiers modifiers)
      : key(key), modifiers(modifiers) {}
  // The null QString is the point of the class: the press and release go out with the key code and
  // modifiers but an empty text, so code that looks only at the event's text would miss this
  // Enter.
  void simulate(QWidget* widget) override {
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(), modifiers);
  }
  // Copying a QTestEventList clones its events, and each list deletes its own. The table and
  // QFETCH both copy lists, so the clone must be of this class and independent of the original.
  QTestEvent* clone() const override { return new KeyClickWithoutText(*this); }

private:
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

}  // namespace

// QtTest runs the private slots in the order of their declaration, initTestCase first. A slot
// X_data is not a test: it fills the table for X, which then runs once per row, with a new window
// each time.
class CostWindowTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void window();
  void controls_data();
  void controls();
  void stacking();
  void rateLists();
  void focusAndTabOrder();

  void costStep_data();
  void costStep();
  void onlyEnterInMinutesRecomputes_data();
  void onlyEnterInMinutesRecomputes();
  void enterElsewhereComputesNothing_data();
  void enterElsewhereComputesNothing();
  void resultShowsFromItsFirstCharacter_data();
  void resultShowsFromItsFirstCharacter();
  void markGoesWhenTheTextChanges_data();
  void markGoesWhenTheTextChanges();
  void marksShowOnlyTheLastEnter_data();
  void marksShowOnlyTheLastEnter();
  void noLengthLimit_data();
  void noLengthLimit();
  void buttonsAskTheProgram();
};

// Runs once, before any window is built, because both calls act on the application that all later
// windows share. Windows built earlier would not be under the look the design checks compare with.
void CostWindowTest::initTestCase() {
  applyProgramLook(*qApp);
  new ScreenReaderSupport(*qApp, this);
}

void CostWindowTest::window() {
  CostWindow window;
  QCOMPARE(window.objectName(), "cost2");
  // The trailing spaces belong to the expected title; the comparison is exact, so trimming them on
  // either side fails the test.
  QCOMPARE(window.windowTitle(), "Internet Cost          ");
  verifyFixedFrame(window, QRect(363, 110, 311, 339));
  QCOMPARE(window.palette().color(QPalette::Window), lightGrey);
  QVERIFY(!control<QLabel>(window, "Image2").pixmap().isNull());
}

void CostWindowTest::controls_data() { addControlDesignRows(costDesign); }

void CostWindowTest::controls() {
  CostWindow window;
  verifyControlDesign(window);
}

void CostWindowTest::stacking() {
  CostWindow window;
  verifyStacking(window, costDesign);
}

// Compares whole lists, so a missing, extra or moved rate fails, as does a start-up text that was
// added as an item.
void CostWindowTest::rateLists() {
  CostWindow window;
  for (auto [name, items] : {std::pair{"permin", perMinuteItems}, {"xcon", connectionItems}}) {
    const auto& box = control<QComboBox>(window, name);
    QStringList listed;
    for (int i = 0; i < box.count(); ++i) listed << box.itemText(i);
    QCOMPARE(listed, items);
    // The start-up text is a hint, not an item.
    QCOMPARE(box.currentIndex(), -1);
    // The boxes must take typed rates as well as listed ones; the custom rows of costStep type
    // into them.
    QVERIFY(box.isEditable());
  }
}

void CostWindowTest::focusAndTabOrder() {
  CostWindow window;
  verifyFocusAndTabOrder(window, costDesign);
}

// The expected costs follow connection charge plus minutes times rate, less the discounts. Outside
// the custom band they work out with a charge of 0.05 and a rate per minute of 0.01 at weekends,
// 0.02 in the cheap band and 0.04 at peak. Check1 takes off 10% and Check2 15%, added together to
// 25%, not applied one after the other.
void CostWindowTest::costStep_data() {
  QTest::addColumn<QString>("band");  // the option button clicked, if any
  QTest::addColumn<bool>("familyAndFriends");
  QTest::addColumn<bool>("premierSavers");
  QTest::addColumn<QTestEventList>("perMinuteInput");
  QTest::addColumn<QTestEventList>("connectionInput");
  QTest::addColumn<QTestEventList>("earlierResultInput");  // typed into tcost beforehand
  QTest::addColumn<QTestEventList>("minutesInput");
  QTest::addColumn<QString>("cost");
  QTest::addColumn<QStringList>("marked");  // the inputs the failure points at
  QTest::addColumn<QString>("why");         // their tool tip
  QTest::addColumn<QString>("spoken");      // what a screen reader is told, if anything

  const QTestEventList none;
  const QStringList noMark;
  // Keypad Enter is another key code, Key_Enter, than the Key_Return of typedThenEnter, so it
  // needs rows of its own.
  QTestEventList keypadEnter = typed("10");
  keypadEnter.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
  QTestEventList keypadEnterWithoutText = typed("10");
  // The list takes ownership of the new event and deletes it.
  keypadEnterWithoutText.append(new KeyClickWithoutText(Qt::Key_Enter, Qt::KeypadModifier));
  // M is the 13th letter, and Ctrl+M stands for control character 13, the carriage return, so this
  // row expects the same cost as Enter.
  QTestEventList controlM = typed("10");
  controlM.addKeyClick(Qt::Key_M, Qt::ControlModifier);
  QTestEventList otherKeys = typed("10");
  for (Qt::Key key :
       {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Space, Qt::Key_J})
    otherKeys.addKeyClick(key);
  // Ctrl+J stands for character 10, the line feed. Unlike Ctrl+M it must not compute, which keeps
  // the trigger to the carriage return alone.
  otherKeys.addKeyClick(Qt::Key_J, Qt::ControlModifier);

  // (0.05 + 10 x 0.01) x 0.75 = 0.1125. An empty band leaves the option the window starts with,
  // the weekend one.
  QTest::newRow("10 and Enter at start: weekend, both discounts")
      << "" << true << true << none << none << none << typedThenEnter("10") << "0.1125" << noMark
      << "" << QString("Total cost (\u00a3) 0.1125");
  // Empty minutes count as zero and are no failure: 0.05 x 0.75 = 0.0375.
  QTest::newRow("Enter in the empty box: the connection charge alone")
      << "" << true << true << none << none << none << typedThenEnter("") << "0.0375" << noMark
      << "" << QString("Total cost (\u00a3) 0.0375");
  // The 5 typed into tcost beforehand would be overwritten by any computation, so its survival
  // shows that none ran. An empty spoken text means nothing may be announced.
  QTest::newRow("digits alone write nothing") << "" << true << true << none << none << typed("5")
                                              << typed("10") << "5" << noMark << "" << QString("");
  QTest::newRow("other keys write nothing") << "" << true << true << none << none << typed("5")
                                            << otherKeys << "5" << noMark << "" << QString("");
  QTest::newRow("keypad Enter") << "" << true << true << none << none << none << keypadEnter
                                << "0.1125" << noMark << ""
                                << QString("Total cost (\u00a3) 0.1125");
  QTest::newRow("keypad Enter with no text in its event")
      << "" << true << true << none << none << none << keypadEnterWithoutText << "0.1125" << noMark
      << "" << QString("Total cost (\u00a3) 0.1125");
  QTest::newRow("Ctrl+M is a carriage return")
      << "" << true << true << none << none << none << controlM << "0.1125" << noMark << ""
      << QString("Total cost (\u00a3) 0.1125");
  QTest::newRow("a typed result is replaced")
      << "" << true << true << none << none << typed("5") << typedThenEnter("10") << "0.1125"
      << noMark << "" << QString("Total cost (\u00a3) 0.1125");
  // The same ten minutes without the 25% off: 0.05 + 0.10 = 0.15.
  QTest::newRow("weekend, no discount")
      << "" << false << false << none << none << none << typedThenEnter("10") << "0.15" << noMark
      << "" << QString("Total cost (\u00a3) 0.15");
  // 0.05 + 60 x 0.04 = 2.45.
  QTest::newRow("peak weekday, no discount")
      << "Option3" << false << false << none << none << none << typedThenEnter("60") << "2.45"
      << noMark << "" << QString("Total cost (\u00a3) 2.45");
  // One discount alone: (0.05 + 60 x 0.02) x 0.9 = 1.25 x 0.9 = 1.125.
  QTest::newRow("cheap weekday, Family and Friends")
      << "Option2" << true << false << none << none << none << typedThenEnter("60") << "1.125"
      << noMark << "" << QString("Total cost (\u00a3) 1.125");
  // The number at the front is read and the rest ignored: 0.05 + 90 x 0.02 = 1.85. A text with no
  // number in front, such as "ten p" below, is a failure instead.
  QTest::newRow("minutes with words after them")
      << "Option2" << false << false << none << none << none << typedThenEnter("90 mins") << "1.85"
      << noMark << "" << QString("Total cost (\u00a3) 1.85");
  // The presses pick 0.02 and 0.10, so the cost is 30 x 0.02 + 0.10 = 0.7. Both discounts are
  // ticked but do not touch the custom band; with them it would be 0.525.
  QTest::newRow("custom, picked from the lists")
      << "custom" << true << true << pressedDown(2) << pressedDown(10) << none
      << typedThenEnter("30") << "0.7" << noMark << "" << QString("Total cost (\u00a3) 0.7");
  // "0.0" is the beginning of listed entries such as 0.01. Had the box completed it, the cost
  // would be 0.61 instead of 30 x 0.02 + 0 = 0.6.
  QTest::newRow("custom, typed texts go as typed, never completed")
      << "custom" << false << false << replacedBy("0.02") << replacedBy("0.0") << none
      << typedThenEnter("30") << "0.6" << noMark << "" << QString("Total cost (\u00a3) 0.6");
  // Failures: the earlier result stays.
  QTest::newRow("custom at start: the rate is a hint, not a number")
      << "custom" << true << true << none << none << typed("0.5") << typedThenEnter("30") << "0.5"
      << QStringList{"permin"} << "not a number" << QString("cost per minute: not a number");
  // The picked rate is a good number, so only the connection box is blamed.
  QTest::newRow("custom with a rate but the connection hint")
      << "custom" << true << true << pressedDown(2) << none << typed("0.5") << typedThenEnter("30")
      << "0.5" << QStringList{"xcon"} << "not a number" << QString("connect: not a number");
  QTest::newRow("custom with a typed word for the connection")
      << "custom" << true << true << replacedBy("0.02") << replacedBy("ten p") << typed("0.5")
      << typedThenEnter("30") << "0.5" << QStringList{"xcon"} << "not a number"
      << QString("connect: not a number");
  // 400 nines exceed the largest double, about 1.8e308, before any rate comes into it, so the
  // minutes alone are blamed.
  QTest::newRow("minutes beyond any double")
      << "" << true << true << none << none << typed("0.5") << typedThenEnter(QString(400, '9'))
      << "0.5" << QStringList{"mins"} << "too large to compute"
      << QString("Minutes Connected: too large to compute");
  // 1e300 and 1e10 each fit a double but their product, 1e310, does not. Neither factor is wrong
  // by itself, so both are marked, and the connection, which took no part, is not.
  QTest::newRow("custom, minutes times rate beyond the doubles")
      << "custom" << true << true << replacedBy("1" + QString(10, '0')) << replacedBy("0")
      << typed("0.5") << typedThenEnter("1" + QString(300, '0')) << "0.5"
      << QStringList{"mins", "permin"} << "too large to compute"
      << QString("Minutes Connected and cost per minute: too large to compute");
  // The product 1 x 1e308 still fits; adding the connection's 1e308 gives 2e308, which does not.
  // All three inputs went into that sum, so all three are marked.
  QTest::newRow("custom, a cost beyond the doubles blames all three")
      << "custom" << true << true << replacedBy("1" + QString(308, '0'))
      << replacedBy("1" + QString(308, '0')) << typed("0.5") << typedThenEnter("1") << "0.5"
      << QStringList{"mins", "permin", "xcon"} << "too large to compute"
      << QString("Minutes Connected, cost per minute and connect: too large to compute");
}

// The order of the steps matters: the minutes come last because their Enter computes from whatever
// the other controls hold at that moment.
void CostWindowTest::costStep() {
  QFETCH(QString, band);
  QFETCH(bool, familyAndFriends);
  QFETCH(bool, premierSavers);
  QFETCH(QTestEventList, perMinuteInput);
  QFETCH(QTestEventList, connectionInput);
  QFETCH(QTestEventList, earlierResultInput);
  QFETCH(QTestEventList, minutesInput);
  QFETCH(QString, cost);
  QFETCH(QStringList, marked);
  QFETCH(QString, why);
  QFETCH(QString, spoken);

  CostWindow window;
  window.show();
  // Key events need a window that has the focus, so the test waits until it is active, not merely
  // visible.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  if (!band.isEmpty()) QTest::mouseClick(&control(window, qPrintable(band)), Qt::LeftButton);
  for (auto [name, wanted] : {std::pair{"Check1", familyAndFriends}, {"Check2", premierSavers}}) {
    auto& box = control<QCheckBox>(window, name);
    // Clicks only where the state differs, so a row states the state it wants and does not depend
    // on how the boxes start.
    if (box.isChecked() != wanted) QTest::mouseClick(&box, Qt::LeftButton);
  }
  typeInto(control(window, "permin"), perMinuteInput);
  typeInto(control(window, "xcon"), connectionInput);
  // Must come before the minutes: this text is what a success replaces and a failure leaves
  // standing.
  typeInto(control(window, "tcost"), earlierResultInput);
  typeInto(control(window, "mins"), minutesInput);

  QCOMPARE(control<QLineEdit>(window, "tcost").text(), cost);
  // Goes through all three inputs, not just the blamed ones, so a stray mark or a leftover tool
  // tip on a good input fails as well.
  for (const char* box : {"mins", "permin", "xcon"}) {
    const QWidget& input = control(window, box);
    QCOMPARE(isMarked(input), marked.contains(box));
    QCOMPARE(input.toolTip(), marked.contains(box) ? why : QString());
  }
  verifyAnnounced(window, spoken);
}

void CostWindowTest::onlyEnterInMinutesRecomputes_data() {
  QTest::addColumn<QString>("changed");
  QTest::addColumn<QTestEventList>("change");
  QTest::addColumn<QString>("costAfterEnter");

  QTestEventList click;
  click.addMouseClick(Qt::LeftButton);
  // Each row starts from ten weekend minutes with both discounts, 0.1125. At peak the next Enter
  // gives (0.05 + 0.40) x 0.75 = 0.3375.
  QTest::newRow("another band") << "Option3" << click << "0.3375";
  // Only the 15% of Check2 is left: 0.15 x 0.85 = 0.1275.
  QTest::newRow("a discount taken off") << "Check1" << click << "0.1275";
  QTest::newRow("the custom band with its hints") << "custom" << click << "0.1125";
  // The weekend band stays selected and has no use for the rate boxes, so even the next Enter
  // gives the old cost.
  QTest::newRow("a rate picked") << "permin" << pressedDown(3) << "0.1125";
  QTest::newRow("a connection typed") << "xcon" << replacedBy("1") << "0.1125";
}

// Compares the cost twice after the change: at once, when it must still be the old one, and after
// a further Enter, when the change takes effect.
void CostWindowTest::onlyEnterInMinutesRecomputes() {
  QFETCH(QString, changed);
  QFETCH(QTestEventList, change);
  QFETCH(QString, costAfterEnter);

  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto& mins = control(window, "mins");
  const auto& tcost = control<QLineEdit>(window, "tcost");
  typeInto(mins, typedThenEnter("10"));
  QCOMPARE(tcost.text(), "0.1125");

  typeInto(control(window, qPrintable(changed)), change);
  QCOMPARE(tcost.text(), "0.1125");

  // The custom band fails on its hints and keeps the result.
  QTest::keyClick(&mins, Qt::Key_Return);
  QCOMPARE(tcost.text(), costAfterEnter);
}

// Enter in mins is left out because it does compute; Escape there must do nothing and has its own
// row.
void CostWindowTest::enterElsewhereComputesNothing_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<int>("key");
  for (const char* name : {"tcost", "option1", "Check1", "permin", "xcon", "Command2", "exit"}) {
    QTest::newRow(qPrintable(QStringLiteral("Enter in %1").arg(name)))
        << name << int(Qt::Key_Return);
    QTest::newRow(qPrintable(QStringLiteral("Escape in %1").arg(name)))
        << name << int(Qt::Key_Escape);
  }
  QTest::newRow("Escape in mins") << "mins" << int(Qt::Key_Escape);
}

void CostWindowTest::enterElsewhereComputesNothing() {
  QFETCH(QString, focused);
  QFETCH(int, key);

  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QSignalSpy openSpy(&window, &CostWindow::downloadWindowRequested);
  QSignalSpy exitSpy(&window, &CostWindow::exitRequested);
  // Minutes without Enter leave a computation ready to happen: if the key under test set it off,
  // tcost would show 0.1125 instead of staying empty.
  typeInto(control(window, "mins"), typed("10"));
  auto& target = control(window, qPrintable(focused));
  target.setFocus();
  // The key goes to whichever widget holds the focus, as a real one would, and not straight to the
  // control named in the row.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

  QCOMPARE(control<QLineEdit>(window, "tcost").text(), "");
  QCOMPARE(openSpy.count(), 0);
  QCOMPARE(exitSpy.count(), 0);
  QVERIFY(window.isVisible());
  // Nothing typed joins a list.
  QCOMPARE(control<QComboBox>(window, "permin").count(), perMinuteItems.size());
  // An editable QComboBox by default adds its text to the list on Enter, so the count would grow
  // by one if that were left on.
  QCOMPARE(control<QComboBox>(window, "xcon").count(), connectionItems.size());
}

void CostWindowTest::resultShowsFromItsFirstCharacter_data() {
  QTest::addColumn<QString>("earlierPerMinute");  // a rate for a cost written before, if any
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<QString>("perMinute");
  QTest::addColumn<QString>("cost");
  QTest::addColumn<bool>("widerThanBox");
  // The digits from the first non-zero one on number fifteen. With one minute and a connection of
  // 0, the cost is this very text, which makes it usable as both rate and expected cost.
  const QString longRate = "-0.0000123456789012345";
  QTest::newRow("a short cost") << ""
                                << "30"
                                << "0.02"
                                << "0.6" << false;
  QTest::newRow("a cost longer than the box") << ""
                                              << "1" << longRate << longRate << true;
  // The long cost's tool tip must not outlive it.
  QTest::newRow("a short cost after a long one") << longRate << "30"
                                                 << "0.02"
                                                 << "0.6" << false;
}

void CostWindowTest::resultShowsFromItsFirstCharacter() {
  QFETCH(QString, earlierPerMinute);
  QFETCH(QString, minutes);
  QFETCH(QString, perMinute);
  QFETCH(QString, cost);
  QFETCH(bool, widerThanBox);

  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(&control(window, "custom"), Qt::LeftButton);
  // A connection of 0 reduces the cost to minutes times rate, as in 30 x 0.02 = 0.6.
  typeInto(control(window, "xcon"), replacedBy("0"));
  if (!earlierPerMinute.isEmpty()) {
    typeInto(control(window, "permin"), replacedBy(earlierPerMinute));
    typeInto(control(window, "mins"), typedThenEnter("1"));
    // Makes sure the long cost did get a tool tip; without it the check that the tip goes away
    // would prove nothing.
    QVERIFY(!control(window, "tcost").toolTip().isEmpty());
    // Clears the 1 so that the minutes typed next do not join onto it.
    typeInto(control(window, "mins"), replacedBy(""));
  }
  typeInto(control(window, "permin"), replacedBy(perMinute));
  // A long text typed earlier, its cursor at the end, must not leave the box scrolled.
  typeInto(control(window, "tcost"), typed(QString(60, '7')));
  typeInto(control(window, "mins"), typedThenEnter(minutes));
  verifyShownFromStart(control<QLineEdit>(window, "tcost"), cost, widerThanBox);
}

void CostWindowTest::markGoesWhenTheTextChanges_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QTestEventList>("edit");
  QTest::addColumn<bool>("markStays");

  // Home reaches the box as a key press but changes no text. It tells a mark tied to the text from
  // one that any key would clear.
  QTestEventList home;
  home.addKeyClick(Qt::Key_Home);
  QTest::newRow("a rate typed") << "permin" << typed("x") << false;
  // A pick from the list counts as a change of text too: the hint gives way to 0.01.
  QTest::newRow("a rate picked") << "permin" << pressedDown(1) << false;
  QTest::newRow("the cursor moved, the text unchanged") << "permin" << home << true;
}

void CostWindowTest::markGoesWhenTheTextChanges() {
  QFETCH(QString, box);
  QFETCH(QTestEventList, edit);
  QFETCH(bool, markStays);

  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(&control(window, "custom"), Qt::LeftButton);
  typeInto(control(window, "mins"), typedThenEnter("30"));
  auto& input = control(window, qPrintable(box));
  // The custom band with its rate still a hint fails and marks permin. A row must name a box
  // marked by this failure, or the test stops here.
  QVERIFY(isMarked(input));

  typeInto(input, edit);
  QCOMPARE(isMarked(input), markStays);
}

// Each row has two computations: the first must fail and mark markedFirst, then one control is
// changed and Enter pressed again. The remaining columns describe the state after the second
// Enter.
void CostWindowTest::marksShowOnlyTheLastEnter_data() {
  QTest::addColumn<QString>("perMinute");  // custom band
  QTest::addColumn<QString>("connection");
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<QStringList>("markedFirst");  // by the first Enter
  QTest::addColumn<QString>("changed");          // then changed, and Enter again
  QTest::addColumn<QTestEventList>("change");
  QTest::addColumn<QString>("cost");
  QTest::addColumn<QStringList>("marked");
  QTest::addColumn<QString>("why");
  QTest::addColumn<QString>("spoken");

  QTestEventList click;
  click.addMouseClick(Qt::LeftButton);
  // Nothing typed into the rate's box, but the next Enter has no use for it.
  QTest::newRow("a result after a failure")
      << ""
      << ""
      << "30" << QStringList{"permin"} << "option1" << click << "0.2625" << QStringList{} << ""
      << QString("Total cost (\u00a3) 0.2625");
  // The first two boxes keep their texts, so only the failure that follows can clear them.
  QTest::newRow("a failure after a failure that blamed other inputs")
      << "1" + QString(10, '0') << "0"
      << "1" + QString(300, '0') << QStringList{"mins", "permin"} << "xcon" << replacedBy("ten p")
      << "" << QStringList{"xcon"} << "not a number" << QString("connect: not a number");
}

// An empty rate or connection in the row leaves that box with its start-up hint instead of
// clearing it.
void CostWindowTest::marksShowOnlyTheLastEnter() {
  QFETCH(QString, perMinute);
  QFETCH(QString, connection);
  QFETCH(QString, minutes);
  QFETCH(QStringList, markedFirst);
  QFETCH(QString, changed);
  QFETCH(QTestEventList, change);
  QFETCH(QString, cost);
  QFETCH(QStringList, marked);
  QFETCH(QString, why);
  QFETCH(QString, spoken);

  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(&control(window, "custom"), Qt::LeftButton);
  if (!perMinute.isEmpty()) typeInto(control(window, "permin"), replacedBy(perMinute));
  if (!connection.isEmpty()) typeInto(control(window, "xcon"), replacedBy(connection));
  // Collects names in the fixed order mins, permin, xcon, so the lists in the table must keep that
  // order too. Joined into one string, a mismatch shows all the marked boxes at once.
  const auto markedNow = [&window] {
    QStringList boxes;
    for (const char* box : {"mins", "permin", "xcon"})
      if (isMarked(control(window, box))) boxes << box;
    return boxes.join(", ");
  };
  typeInto(control(window, "mins"), typedThenEnter(minutes));
  QCOMPARE(markedNow(), markedFirst.join(", "));

  typeInto(control(window, qPrintable(changed)), change);
  // Enter alone, so the minutes of the first attempt are used again. In the first row that gives
  // (0.05 + 30 x 0.01) x 0.75 = 0.2625.
  typeInto(control(window, "mins"), typedThenEnter(""));
  // After two failures tcost is still empty, since no result was ever written to it.
  QCOMPARE(control<QLineEdit>(window, "tcost").text(), cost);
  QCOMPARE(markedNow(), marked.join(", "));
  for (const char* box : {"mins", "permin", "xcon"})
    QCOMPARE(control(window, box).toolTip(), marked.contains(box) ? why : QString());
  verifyAnnounced(window, spoken);
}

void CostWindowTest::noLengthLimit_data() {
  QTest::addColumn<QString>("box");
  for (const char* name : {"mins", "tcost", "permin", "xcon"}) QTest::newRow(name) << name;
}

// QLineEdit by default cuts its text at 32767 characters, so any box left at that default fails.
void CostWindowTest::noLengthLimit() {
  QFETCH(QString, box);
  CostWindow window;
  auto& input = control(window, qPrintable(box));
  auto* edit = qobject_cast<QLineEdit*>(&input);
  // The rate boxes are combo boxes; their limit is that of the line edit inside them.
  if (!edit) edit = qobject_cast<QComboBox*>(&input)->lineEdit();

  edit->setText(textBeyondLineEditLimit());
  QTest::keyClick(&input, Qt::Key_End);
  // Tries the limit from the keyboard too: setText puts in the long text, and one more typed
  // character must still be accepted at its end.
  QTest::keyClicks(&input, "0");
  QCOMPARE(edit->text(), textBeyondLineEditLimit() + "0");
}

// Checks both counters after each click, so a button that also sent the other's signal would be
// caught.
void CostWindowTest::buttonsAskTheProgram() {
  CostWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QSignalSpy openSpy(&window, &CostWindow::downloadWindowRequested);
  QSignalSpy exitSpy(&window, &CostWindow::exitRequested);

  QTest::mouseClick(&control(window, "Command2"), Qt::LeftButton);
  QCOMPARE(openSpy.count(), 1);
  QCOMPARE(exitSpy.count(), 0);
  QTest::mouseClick(&control(window, "exit"), Qt::LeftButton);
  QCOMPARE(exitSpy.count(), 1);
  QCOMPARE(openSpy.count(), 1);
  // Whether a window goes, and when, is the program's to say.
  QVERIFY(window.isVisible());
}

// Creates the QApplication behind qApp and runs the slots. The .moc include has to follow because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(CostWindowTest)
#include "tst_cost_window.moc"
