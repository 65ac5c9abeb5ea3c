/*
 * Drives the download-time window with mouse and keys and checks the time it writes to Text3, the
 * inputs it marks and what a screen reader is told. HScroll1 and HScroll2 write to Text1 and Text2
 * only when their thumbs are dragged; clicks and keys move them silently, and typing in the boxes
 * does not move them back. A click on Command1 computes from the two boxes, so the tests fill
 * these first. The expected times are size x 1024 / speed / 60.
 */
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include "download_window.h"
#include "program_look.h"
#include "window_design.h"
#include "window_designs.h"

namespace {

// The point is in the bar's own coordinates, as the QTest mouse functions expect.
QPoint centreOf(const QScrollBar& bar, QStyle::SubControl part) {
  return scrollBarPart(bar, part).center();
}

// Presses the thumb, moves it in steps to `to` and lets it go there, as a hand would.
void dragThumb(QScrollBar& bar, QPoint to) {
  // Taken before the press, since the thumb moves during the drag and its centre with it.
  const QPoint from = centreOf(bar, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(&bar, Qt::LeftButton, {}, from);
  // Each point is worked out from the starting point, not from the one before, so rounding does
  // not add up and the fourth step lands exactly on the target.
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(&bar, from + (to - from) * step / 4);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
}

// Lies 40 pixels outside the bar, so that wherever the thumb was gripped it is pushed against its
// end. The height stays in the middle, so the pointer leaves the bar sideways only.
QPoint beyondRightEnd(const QScrollBar& bar) { return {bar.width() + 40, bar.height() / 2}; }
QPoint beyondLeftEnd(const QScrollBar& bar) { return {-40, bar.height() / 2}; }

}  // namespace

// A slot X_data supplies the rows for X. Every test builds a window of its own, so no bar position
// or text carries over from one row to the next.
class DownloadWindowTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void window();
  void controls_data();
  void controls();
  void stacking();
  void bars_data();
  void bars();
  void focusAndTabOrder();

  void dragWritesTheBox_data();
  void dragWritesTheBox();
  void draggedToTheEndsThenCalculate();
  void barMovesWithoutWriting_data();
  void barMovesWithoutWriting();
  void calculate_data();
  void calculate();
  void enterAndEscapeDoNothing_data();
  void enterAndEscapeDoNothing();
  void exitHidesAndKeepsEverything();
  void noLengthLimit_data();
  void noLengthLimit();
};

// The look is set on the application before the first window exists, so that every window of the
// run is built under it.
void DownloadWindowTest::initTestCase() {
  applyProgramLook(*qApp);
  new ScreenReaderSupport(*qApp, this);
}

void DownloadWindowTest::window() {
  DownloadWindow window;
  QCOMPARE(window.objectName(), "Form1");
  QCOMPARE(window.windowTitle(), "How long is this going to take?!");
  verifyFixedFrame(window, QRect(474, 292, 331, 211));
  // Qt sets these two attributes on a widget that is given a palette or a font of its own. Without
  // them the window takes both from the application.
  QVERIFY(!window.testAttribute(Qt::WA_SetPalette));
  QVERIFY(!window.testAttribute(Qt::WA_SetFont));
  QVERIFY(!control<QLabel>(window, "Image1").pixmap().isNull());
}

void DownloadWindowTest::controls_data() { addControlDesignRows(downloadDesign); }

void DownloadWindowTest::controls() {
  DownloadWindow window;
  verifyControlDesign(window);
}

void DownloadWindowTest::stacking() {
  DownloadWindow window;
  verifyStacking(window, downloadDesign);
}

// The bars count in whole steps and the boxes show fractions: 250 on the size bar stands for 25,
// so a step is 0.1, and 5600 on the speed bar for 5.6, so a step is 0.001.
void DownloadWindowTest::bars_data() {
  QTest::addColumn<QString>("bar");
  QTest::addColumn<int>("maximum");
  QTest::newRow("HScroll1") << "HScroll1" << 250;
  QTest::newRow("HScroll2") << "HScroll2" << 5600;
}

void DownloadWindowTest::bars() {
  QFETCH(QString, bar);
  QFETCH(int, maximum);
  DownloadWindow window;
  const auto& scrollBar = control<QScrollBar>(window, qPrintable(bar));
  QCOMPARE(scrollBar.orientation(), Qt::Horizontal);
  QCOMPARE(scrollBar.minimum(), 0);
  QCOMPARE(scrollBar.maximum(), maximum);
  QCOMPARE(scrollBar.value(), 0);
}

void DownloadWindowTest::focusAndTabOrder() {
  DownloadWindow window;
  verifyFocusAndTabOrder(window, downloadDesign);
}

void DownloadWindowTest::dragWritesTheBox_data() {
  QTest::addColumn<QString>("bar");
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("toRightEnd");
  QTest::addColumn<QString>("text");
  QTest::newRow("size bar to its right end") << "HScroll1"
                                             << "Text1" << true << "25";
  QTest::newRow("speed bar to its right end") << "HScroll2"
                                              << "Text2" << true << "5.6";
  QTest::newRow("size bar back to its left end") << "HScroll1"
                                                 << "Text1" << false << "0";
  QTest::newRow("speed bar back to its left end") << "HScroll2"
                                                  << "Text2" << false << "0";
}

// Covers the one movement that writes: after the drag both the bar's value and the text of its box
// must match the end reached.
void DownloadWindowTest::dragWritesTheBox() {
  QFETCH(QString, bar);
  QFETCH(QString, box);
  QFETCH(bool, toRightEnd);
  QFETCH(QString, text);

  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto& scrollBar = control<QScrollBar>(window, qPrintable(bar));
  auto& textBox = control<QLineEdit>(window, qPrintable(box));
  if (!toRightEnd) {
    // Start from the middle, where the keys put the thumb without writing.
    scrollBar.setFocus();
    // Five presses bring the bar to 5, so the drag to the left has a way to go; from 0 the thumb
    // could not move at all. The box still shows 0 because keys do not write.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&scrollBar, Qt::Key_Right);
    QCOMPARE(textBox.text(), "0");
  }

  dragThumb(scrollBar, toRightEnd ? beyondRightEnd(scrollBar) : beyondLeftEnd(scrollBar));
  QCOMPARE(scrollBar.value(), toRightEnd ? scrollBar.maximum() : 0);
  verifyShownFromStart(textBox, text, false);
}

// Goes the whole way from the thumbs to the result, using only texts that the bars themselves
// wrote.
void DownloadWindowTest::draggedToTheEndsThenCalculate() {
  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const char* bar : {"HScroll1", "HScroll2"}) {
    auto& scrollBar = control<QScrollBar>(window, bar);
    dragThumb(scrollBar, beyondRightEnd(scrollBar));
  }
  QTest::mouseClick(&control(window, "Command1"), Qt::LeftButton);
  // Of a result longer than the narrow box, its first characters are in view.
  auto& time = control<QLineEdit>(window, "Text3");
  // 25 x 1024 / 5.6 / 60 = 76.19..., written with fifteen significant digits. The last argument
  // says that this text is wider than its box.
  verifyShownFromStart(time, "76.1904761904762", true);

  // A shorter time after it leaves no tool tip of the longer one behind.
  auto& sizeBar = control<QScrollBar>(window, "HScroll1");
  // A size of 0 makes the next time 0, which fits the box and so must have no tool tip.
  dragThumb(sizeBar, beyondLeftEnd(sizeBar));
  verifyShownFromStart(control<QLineEdit>(window, "Text1"), "0", false);
  QTest::mouseClick(&control(window, "Command1"), Qt::LeftButton);
  verifyShownFromStart(time, "0", false);
}

// The rows differ in how the bar is moved, by mouse, by keys or by both, and in the value it ends
// with. That the boxes stay at 0 is the same for all and is checked in the test.
void DownloadWindowTest::barMovesWithoutWriting_data() {
  QTest::addColumn<QString>("bar");
  // Part and button are held as plain ints and cast back to their enums in the test.
  QTest::addColumn<int>("part");  // a QStyle::SubControl clicked, or none
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<int>("value");

  const QTestEventList noKeys;
  // Two steps right come first so that the step left has room: 1, 2, 1, 2. A Left key that did
  // nothing would end at 3, one that went right at 4.
  QTestEventList rightLeftRight;
  rightLeftRight.addKeyClick(Qt::Key_Right);
  rightLeftRight.addKeyClick(Qt::Key_Right);
  rightLeftRight.addKeyClick(Qt::Key_Left);
  rightLeftRight.addKeyClick(Qt::Key_Right);
  QTestEventList end;
  end.addKeyClick(Qt::Key_End);
  QTestEventList pageUp;
  pageUp.addKeyClick(Qt::Key_PageUp);
  // Where the parts of a bar lie is the same in every window.
  const DownloadWindow layout;
  // Mouse events in a list need their position when the table is built, before the test's own
  // window exists, so the point is taken from a spare window.
  const QPoint onTrack =
      centreOf(control<QScrollBar>(layout, "HScroll1"), QStyle::SC_ScrollBarAddPage);
  // A middle press that took hold of the thumb would show in the move that follows, as the bar
  // would trail the pointer. The value must stay 0.
  QTestEventList middleDoubleClickThenMove;
  middleDoubleClickThenMove.addMouseDClick(Qt::MiddleButton, {}, onTrack);
  middleDoubleClickThenMove.addMouseMove(onTrack - QPoint(20, 0));

  // For rows whose input is all in the event list: with a count of 0 no click is made and the
  // point for this part goes unused.
  const int none = QStyle::SC_None;
  const int left = Qt::LeftButton;
  QTest::newRow("three clicks on the size bar's right arrow")
      << "HScroll1" << int(QStyle::SC_ScrollBarAddLine) << left << 3 << noKeys << 3;
  // Two clicks on the track give 2, so a page is one step, the same as an arrow.
  QTest::newRow("two clicks on the speed bar's track")
      << "HScroll2" << int(QStyle::SC_ScrollBarAddPage) << left << 2 << noKeys << 2;
  // In some styles a middle click on the track sends the thumb straight to the pointer; here it
  // must leave the bar at 0.
  QTest::newRow("a middle click on the track") << "HScroll1" << int(QStyle::SC_ScrollBarAddPage)
                                               << int(Qt::MiddleButton) << 1 << noKeys << 0;
  QTest::newRow("a middle click on the thumb")
      << "HScroll2" << int(QStyle::SC_ScrollBarSlider) << int(Qt::MiddleButton) << 1 << noKeys << 0;
  QTest::newRow("a middle double click on the track, then a move")
      << "HScroll1" << none << left << 0 << middleDoubleClickThenMove << 0;
  // A count of -1 means one click with Shift held. It must move by one page like a plain click and
  // not jump to the pointer.
  QTest::newRow("a shift click on the track")
      << "HScroll2" << int(QStyle::SC_ScrollBarAddPage) << left << -1 << noKeys << 1;
  QTest::newRow("arrow keys go the arrow's way")
      << "HScroll1" << none << left << 0 << rightLeftRight << 2;
  QTest::newRow("End") << "HScroll2" << none << left << 0 << end << 5600;
  // Page Up raises the value, here from 0 to 1.
  QTest::newRow("a page key moves by one") << "HScroll2" << none << left << 0 << pageUp << 1;
}

void DownloadWindowTest::barMovesWithoutWriting() {
  QFETCH(QString, bar);
  QFETCH(int, part);
  QFETCH(int, button);
  QFETCH(int, clicks);
  QFETCH(QTestEventList, keys);
  QFETCH(int, value);

  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto& scrollBar = control<QScrollBar>(window, qPrintable(bar));
  const QPoint at = centreOf(scrollBar, QStyle::SubControl(part));
  // A negative count stands for one click with Shift held.
  const Qt::KeyboardModifiers modifiers = clicks < 0 ? Qt::ShiftModifier : Qt::NoModifier;
  for (int i = 0; i < std::abs(clicks); ++i)
    QTest::mouseClick(&scrollBar, Qt::MouseButton(button), modifiers, at);
  typeInto(scrollBar, keys);

  QCOMPARE(scrollBar.value(), value);
  // Looks at both boxes although a row moves only one bar, so writing to the wrong box is caught
  // too.
  QCOMPARE(control<QLineEdit>(window, "Text1").text(), "0");
  QCOMPARE(control<QLineEdit>(window, "Text2").text(), "0");
}

void DownloadWindowTest::calculate_data() {
  QTest::addColumn<QTestEventList>("sizeInput");
  QTest::addColumn<QTestEventList>("speedInput");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QStringList>("marked");  // the inputs the failure points at
  QTest::addColumn<QString>("why");         // their tool tip
  QTest::addColumn<QString>("spoken");      // what a screen reader is told

  const QTestEventList none;
  const QStringList noMark;
  // Both boxes start with 0, and a speed of zero gives a time of 0 here, not a failure.
  QTest::newRow("at start") << none << none << "0" << noMark << ""
                            << QString("Download time (mins) 0");
  // 1 x 1024 / 3 / 60 = 5.6888..., rounded to fifteen significant digits.
  QTest::newRow("1 and 3") << replacedBy("1") << replacedBy("3") << "5.68888888888889" << noMark
                           << "" << QString("Download time (mins) 5.68888888888889");
  // 3.75 x 1024 / 4 / 60 = 3840 / 240 = 16, written without a decimal point.
  QTest::newRow("a whole time") << replacedBy("3.75") << replacedBy("4") << "16" << noMark << ""
                                << QString("Download time (mins) 16");
  // The formula would give a time below zero; the window shows 0 and marks nothing.
  QTest::newRow("a negative size") << replacedBy("-2") << replacedBy("3") << "0" << noMark << ""
                                   << QString("Download time (mins) 0");
  // Failures: the earlier time stays.
  QTest::newRow("an empty size") << replacedBy("") << replacedBy("3") << "earlier"
                                 << QStringList{"Text1"} << "not a number"
                                 << QString("Size of file to download (Mbs): not a number");
  QTest::newRow("a word for the speed")
      << replacedBy("1") << replacedBy("abc") << "earlier" << QStringList{"Text2"} << "not a number"
      << QString("Average Download Speed (Kbs/sec): not a number");
  // The size is still 0, for which the time would be 0 at any speed, yet a speed that is no number
  // is reported all the same.
  QTest::newRow("a zero size does not excuse the speed")
      << none << replacedBy("abc") << "earlier" << QStringList{"Text2"} << "not a number"
      << QString("Average Download Speed (Kbs/sec): not a number");
  // 1e308 is still a double but 1e308 x 1024 is not. The speed has no part in that step, so only
  // the size is marked.
  QTest::newRow("a size beyond doubles once in kilobytes")
      << replacedBy("1" + QString(308, '0')) << replacedBy("3") << "earlier" << QStringList{"Text1"}
      << "too large to compute" << QString("Size of file to download (Mbs): too large to compute");
  // The speed is 1e-311, tiny but not zero. Dividing 1000 x 1024 by it gives about 1e317, beyond
  // the doubles, and as both inputs led there both are marked.
  QTest::newRow("a speed so small the time overflows")
      << replacedBy("1000") << replacedBy("0." + QString(310, '0') + "1") << "earlier"
      << QStringList{"Text1", "Text2"} << "too large to compute"
      << QString(
             "Size of file to download (Mbs) and Average Download Speed (Kbs/sec): too large to "
             "compute");
}

// Checks one press of Command1, then for the failures also how a mark goes away again.
void DownloadWindowTest::calculate() {
  QFETCH(QTestEventList, sizeInput);
  QFETCH(QTestEventList, speedInput);
  QFETCH(QString, time);
  QFETCH(QStringList, marked);
  QFETCH(QString, why);
  QFETCH(QString, spoken);

  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTestEventList earlier;
  // No computation can produce this word, so finding it afterwards shows that the failure left
  // Text3 alone.
  earlier.addKeyClicks("earlier");
  typeInto(control(window, "Text3"), earlier);
  typeInto(control(window, "Text1"), sizeInput);
  typeInto(control(window, "Text2"), speedInput);
  QTest::mouseClick(&control(window, "Command1"), Qt::LeftButton);

  QCOMPARE(control<QLineEdit>(window, "Text3").text(), time);
  for (const char* box : {"Text1", "Text2"}) {
    const QWidget& input = control(window, box);
    QCOMPARE(isMarked(input), marked.contains(box));
    QCOMPARE(input.toolTip(), marked.contains(box) ? why : QString());
  }
  verifyAnnounced(window, spoken);
  // Typing moves no bar.
  QCOMPARE(control<QScrollBar>(window, "HScroll1").value(), 0);
  // The link from bar to box goes one way: whatever was typed, both bars must still be at 0.
  QCOMPARE(control<QScrollBar>(window, "HScroll2").value(), 0);

  // Successful rows have no mark to clear, and front() below needs a list that is not empty.
  if (marked.isEmpty()) return;
  // The mark goes as soon as the box's text changes, typed or dragged; the other box keeps its own.
  QWidget& changed = control(window, qPrintable(marked.front()));
  QTest::keyClicks(&changed, "1");
  QVERIFY(!isMarked(changed));
  QCOMPARE(changed.toolTip(), QString());
  // With both boxes marked, mid(1) leaves Text2, which must keep its mark while Text1 loses its
  // own. With one mark the loop has nothing to do.
  for (const QString& other : marked.mid(1)) QVERIFY(isMarked(control(window, qPrintable(other))));
}

// The buttons are in the list as well: Enter on a focused Command1 must not compute, nor Enter on
// Command2 hide the window.
void DownloadWindowTest::enterAndEscapeDoNothing_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<int>("key");
  for (const char* name : {"HScroll1", "Text1", "Text2", "Command1", "Text3", "Command2"}) {
    QTest::newRow(qPrintable(QStringLiteral("Enter in %1").arg(name)))
        << name << int(Qt::Key_Return);
    QTest::newRow(qPrintable(QStringLiteral("Escape in %1").arg(name)))
        << name << int(Qt::Key_Escape);
  }
}

void DownloadWindowTest::enterAndEscapeDoNothing() {
  QFETCH(QString, focused);
  QFETCH(int, key);

  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  control(window, qPrintable(focused)).setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

  // A computation from the starting values would write 0, so an empty box shows that none took
  // place.
  QCOMPARE(control<QLineEdit>(window, "Text3").text(), "");
  QVERIFY(window.isVisible());
}

// The window is hidden, not reset: bar, boxes and result must read the same after Command2 as
// before.
void DownloadWindowTest::exitHidesAndKeepsEverything() {
  DownloadWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto& sizeBar = control<QScrollBar>(window, "HScroll1");
  dragThumb(sizeBar, beyondRightEnd(sizeBar));
  QTest::mouseClick(&control(window, "Command1"), Qt::LeftButton);

  QTest::mouseClick(&control(window, "Command2"), Qt::LeftButton);
  QVERIFY(window.isHidden());
  QCOMPARE(sizeBar.value(), 250);
  QCOMPARE(control<QLineEdit>(window, "Text1").text(), "25");
  // The speed was left at 0, so the time computed before hiding was 0; an empty text here would
  // mean that it had been lost.
  QCOMPARE(control<QLineEdit>(window, "Text3").text(), "0");
}

void DownloadWindowTest::noLengthLimit_data() {
  QTest::addColumn<QString>("box");
  for (const char* name : {"Text1", "Text2", "Text3"}) QTest::newRow(name) << name;
}

// Covers the limit both for text set by the program and for a character typed at its end, since a
// box left at Qt's default limit cuts the one and refuses the other.
void DownloadWindowTest::noLengthLimit() {
  QFETCH(QString, box);
  DownloadWindow window;
  auto& edit = control<QLineEdit>(window, qPrintable(box));
  edit.setText(textBeyondLineEditLimit());
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClicks(&edit, "0");
  QCOMPARE(edit.text(), textBeyondLineEditLimit() + "0");
}

// Supplies main with the QApplication the windows need. The .moc include below gives the class
// declared in this .cpp its meta-object code.
QTEST_MAIN(DownloadWindowTest)
#include "tst_download_window.moc"
