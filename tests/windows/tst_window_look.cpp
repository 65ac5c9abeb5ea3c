/*
 * Opens the program's two windows one test row at a time, grabs each into an image and judges the
 * picture by its pixels: contrast of texts, marks and focus rings, captions that fit their boxes,
 * orange on black, and the background picture where it lies bare. Rows name a form and a control;
 * helpers turn the control into a rectangle, and the slots map it into the window's coordinates
 * before reading the image there. A new window is opened for each row, so what one row types or
 * clicks cannot reach the next. The one shared variable is the saved desktop palette, written
 * before the slots run and only read afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QtTest>
#include <memory>

#include "contrast.h"
#include "open_window.h"
#include "program_look.h"
#include "window_design.h"

// Run offscreen, and on Xvfb under the desktop themes people use (tests/themes): the windows look
// as designed whatever the desktop says, every caption whole and every text readable.

namespace {

// The desktop's own palette, read before the program's look replaces it.
QPalette desktopPalette;

// Where the control writes its caption, and how.
QRect captionRect(const QWidget& control, int* flags) {
  *flags = Qt::AlignLeft | Qt::AlignVCenter;
  // The rectangle returned here and below is in the control's own coordinates, and the flags go on
  // to inkOf, so both must match how the control really lays its text out. A label starts at the
  // top and wraps; the other kinds do not wrap.
  if (qobject_cast<const QLabel*>(&control)) {
    *flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    return control.contentsRect();
  }
  if (auto box = qobject_cast<const QCheckBox*>(&control)) {
    // initFrom copies the widget's size, state and font metrics into the option, so the style
    // answers for this very control and not for a default one.
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto option = qobject_cast<const QRadioButton*>(&control)) {
    QStyleOptionButton styleOption;
    styleOption.initFrom(option);
    return option->style()->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option);
  }
  // Whatever is no label, check box or option button is taken for a push button without a check,
  // so callers must hand in no other kind.
  auto& button = static_cast<const QPushButton&>(control);
  QStyleOptionButton option;
  option.initFrom(&button);
  *flags = Qt::AlignCenter;
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// Anything but a label is cast to QAbstractButton unchecked, under the same precondition as
// captionRect.
QString caption(const QWidget& control) {
  if (auto label = qobject_cast<const QLabel*>(&control)) return label->text();
  return static_cast<const QAbstractButton&>(control).text();
}

// The caption drawn as the control draws it but without its clip, on a black ground twice the
// control's size: where its ink lies, and in how many lines.
QRect inkOf(const QWidget& control, const QRect& box, int flags, int* lines) {
  // The spare room right of and below the control catches ink that runs past its edges, which a
  // canvas of the control's own size would cut off and so hide.
  QImage canvas(control.size() * 2, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  painter.setFont(control.font());
  painter.setPen(Qt::white);
  QRect used;
  // TextDontClip lets the text run out of the box, and the last argument receives the area it took
  // up, wrapped lines included.
  painter.drawText(box, flags | Qt::TextDontClip, caption(control), &used);
  // Painting ends before the canvas is read. The line count comes from the height used: 39 pixels
  // at a line spacing of 13 make 3, and rounding takes up a small difference such as missing
  // leading.
  painter.end();
  *lines = qRound(double(used.height()) / QFontMetrics(control.font()).lineSpacing());

  // Starts as a null rectangle and grows by each pixel that is not black, faint smoothed edges
  // included; it stays null if nothing was drawn.
  QRect ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qGray(canvas.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Where a control lies in its window, whether a child of the window or of one of its groups.
QRect placeIn(const QWidget& window, const QWidget& control) {
  // mapTo climbs through all parents up to the window, whereas a control's own pos() would be
  // relative to its group.
  return QRect(control.mapTo(&window, QPoint()), control.size());
}

// Where a control writes its text: a caption's box, or a box's text field inside its frame.
QRect textArea(const QWidget& control) {
  // Needed only to call captionRect; which way the text is aligned does not matter for reading its
  // colours.
  int flags = 0;
  if (auto combo = qobject_cast<const QComboBox*>(&control)) {
    // A combo box has a line edit only while it is editable, so one that is not must not be passed
    // here.
    const QLineEdit* field = combo->lineEdit();
    return QRect(field->mapTo(combo, QPoint()), field->size());
  }
  // Three pixels go from each side to leave the frame out: a box of 60 x 20 is read over 54 x 14.
  if (qobject_cast<const QLineEdit*>(&control)) return control.rect().adjusted(3, 3, -3, -3);
  return captionRect(control, &flags);
}

// What a user does to a window before its texts are read: types, presses Enter, clicks.
void putInState(QWidget& window, const QString& state) {
  // Steps run from left to right, so "custom;mins=10" first clicks custom, then fills in mins. An
  // empty state leaves the window as it opened.
  for (const QString& step : state.split(u';', Qt::SkipEmptyParts)) {
    // The name ends at the first equals sign and the text is all that follows it, so the text may
    // itself hold one.
    const QString name = step.section(u'=', 0, 0);
    QWidget& target = control(window, name);
    if (!step.contains(u'=')) {
      QTest::mouseClick(&target, Qt::LeftButton);
      continue;
    }
    target.setFocus();
    // Selecting everything first makes the typed text replace what the box held instead of adding
    // to it.
    QTest::keyClick(&target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&target, step.section(u'=', 1));
    QTest::keyClick(&target, Qt::Key_Return);
  }
}

// On Linux this file lists what is mapped into the running process, loaded plugins among it. A
// part of the path is enough to match, and a file that cannot be opened counts as not loaded.
bool isLoaded(const QByteArray& library) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Full orange is off by |255 - 256| = 1, a half blend such as (128, 64, 0) by 0, and plain black
// passes too, so a caller who wants text must also look for bright pixels.
bool isOrangeOnBlack(QRgb pixel) {
  // Orange (255, 128, 0) blended into black by the text's edges keeps red about twice green.
  return qBlue(pixel) == 0 && std::abs(qRed(pixel) - 2 * qGreen(pixel)) <= 4;
}

}  // namespace

// Qt Test calls initTestCase first, then the other slots in the order declared, and runs a slot
// once for each row that the slot of the same name ending in _data adds.
class WindowLookTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void desktopThemeIsInEffect();
  void textsReadAtContrast_data();
  void textsReadAtContrast();
  void indicatorsStandOut_data();
  void indicatorsStandOut();
  void focusStandsOut_data();
  void focusStandsOut();
  void captionsReadWhole_data();
  void captionsReadWhole();
  void captionBoxesAreOrangeOnBlack_data();
  void captionBoxesAreOrangeOnBlack();
  void pictureShowsWhereNothingCoversIt_data();
  void pictureShowsWhereNothingCoversIt();
};

// By now main has saved the desktop's palette, which could not be told from the program's
// afterwards.
void WindowLookTest::initTestCase() { applyProgramLook(*qApp); }

void WindowLookTest::desktopThemeIsInEffect() {
  // Set by tests/themes/on_xvfb.sh, so that a theme that failed to load cannot pass for one that
  // changed nothing.
  const QByteArray plugin = qgetenv("INTERNET_COST_TEST_THEME_PLUGIN");
  // With no theme named, the test compares the two palettes colour by colour and ends there; the
  // checks below need a theme.
  if (plugin.isEmpty()) {
    // Where the desktop offers no palette, Qt's own is the one the windows were laid out in.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto g = QPalette::ColorGroup(group);
        const auto r = QPalette::ColorRole(role);
        // NoRole lies within the range of the loop but names no colour of its own, so there is
        // nothing to compare.
        if (r == QPalette::NoRole) continue;
        QCOMPARE(programPalette().color(g, r).rgba(), desktopPalette.color(g, r).rgba());
      }
    }
    return;
  }
  // The palette alone would not prove the theme is there, so the plugin itself must be found in
  // the process.
  QVERIFY2(isLoaded(plugin), plugin.constData());
  const QColor window = desktopPalette.color(QPalette::Window);
  // It is enough that the variable is set, whatever its value. Lightness runs from 0 to 255, so a
  // dark theme's window must lie in roughly the lowest three eighths.
  if (qEnvironmentVariableIsSet("INTERNET_COST_TEST_THEME_DARK"))
    QVERIFY2(window.lightness() < 96, qPrintable(window.name()));
}

void WindowLookTest::textsReadAtContrast_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("state");  // "box=text" typed then Enter, or a control clicked
  QTest::addColumn<QString>("name");

  for (const char* name : {"option1", "Option2", "Option3", "Check1", "Check2", "custom",
                           "Command2", "exit", "Label7", "Label9", "Label12", "Label10", "Label11",
                           "Label13", "Label6", "Label8", "permin", "xcon"}) {
    QTest::addRow("cost window %s", name) << "cost2"
                                          << "" << name;
  }
  QTest::newRow("cost window mins, typed") << "cost2"
                                           << "mins=10"
                                           << "mins";
  // The text goes into one box and another is read: here mins is typed and tcost judged.
  QTest::newRow("cost window tcost, a result") << "cost2"
                                               << "mins=10"
                                               << "tcost";
  // Four hundred nines make a number beyond the range of a double.
  QTest::newRow("cost window mins, marked") << "cost2"
                                            << "mins=" + QString(400, u'9') << "mins";
  // The order counts: custom is clicked before mins is entered, and permin is read although
  // nothing is typed into it.
  QTest::newRow("cost window permin, marked") << "cost2"
                                              << "custom;mins=10"
                                              << "permin";
  for (const char* name :
       {"Command2", "Command1", "Label7", "Label6", "Label5", "Label4", "Label3", "Text1", "Text2"})
    QTest::addRow("download window %s", name) << "Form1"
                                              << "" << name;
  QTest::newRow("download window Text3, a result") << "Form1"
                                                   << "Command1"
                                                   << "Text3";
  // The text is entered first and the button clicked after it, so the click meets the bad text
  // already in the box.
  QTest::newRow("download window Text1, marked") << "Form1"
                                                 << "Text1=x;Command1"
                                                 << "Text1";
}

void WindowLookTest::textsReadAtContrast() {
  QFETCH(QString, form);
  QFETCH(QString, state);
  QFETCH(QString, name);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  putInState(*window, state);
  window->setFocus();  // no cursor in the box read
  const QWidget& shown = control(*window, name);
  // The grabbed image is indexed with the widgets' logical coordinates, which agree with its
  // pixels only at a device pixel ratio of 1.
  const QImage shot = window->grab().toImage();
  // textArea answers in the control's coordinates while the image is the whole window's, hence the
  // shift.
  const QRect area = textArea(shown).translated(shown.mapTo(window.get(), QPoint()));
  // The ground has to be found first, since the ink is then sought by its contrast against it.
  // Smoothed edges hold many shades between the two, so an average would say little about either.
  const QRgb ground = commonestColour(shot, area);
  const QRgb ink = strongestAgainst(shot, area, ground);
  // 4.5:1 is what WCAG asks at level AA for text of normal size.
  QVERIFY2(contrastRatio(ink, ground) >= 4.5,
           qPrintable(QStringLiteral("%1 on %2: %3:1")
                          .arg(QColor(ink).name(), QColor(ground).name())
                          .arg(contrastRatio(ink, ground), 0, 'f', 2)));
}

void WindowLookTest::indicatorsStandOut_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("name");
  QTest::newRow("a selected option") << ""
                                     << "option1";
  QTest::newRow("an option not selected") << ""
                                          << "Option2";
  QTest::newRow("a checked box") << ""
                                 << "Check1";
  // The click toggles the box, so this row gets an unchecked one only as long as Check2 opens
  // checked.
  QTest::newRow("an unchecked box") << "Check2"
                                    << "Check2";
}

// The mark of an option or a check box stands out from the black round it, and what it shows
// (the dot, the tick) from the mark, at 3:1 or more.
void WindowLookTest::indicatorsStandOut() {
  QFETCH(QString, state);
  QFETCH(QString, name);

  const std::unique_ptr<QWidget> window = openWindow("cost2");
  QVERIFY(window);
  putInState(*window, state);
  window->setFocus();
  auto& button = static_cast<QAbstractButton&>(control(*window, name));
  QStyleOptionButton option;
  option.initFrom(&button);
  // The style keeps separate rectangles for the two kinds of mark, so asking for the wrong one
  // would read the wrong pixels.
  const bool isOption = qobject_cast<QRadioButton*>(&button) != nullptr;
  const QRect mark = button.style()
                         ->subElementRect(isOption ? QStyle::SE_RadioButtonIndicator
                                                   : QStyle::SE_CheckBoxIndicator,
                                          &option, &button)
                         .translated(button.mapTo(window.get(), QPoint()));
  const QImage shot = window->grab().toImage();
  // The area is the whole button, mark and caption included; the black round them must cover more
  // of it than any other single colour.
  const QRgb around = commonestColour(shot, placeIn(*window, button));
  const QRgb body = commonestColour(shot, mark);
  QVERIFY2(
      contrastRatio(body, around) >= 3.0,
      qPrintable(QStringLiteral("mark %1 on %2").arg(QColor(body).name(), QColor(around).name())));
  // An unchecked button has no dot or tick to judge, so its test ends with the mark itself.
  if (button.isChecked()) {
    // Three pixels off each side keep the mark's own border from being taken for the dot or tick:
    // a mark of 13 x 13 is searched over its middle 7 x 7.
    const QRgb shows = strongestAgainst(shot, mark.adjusted(3, 3, -3, -3), body);
    QVERIFY2(contrastRatio(shows, body) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2").arg(QColor(shows).name(), QColor(body).name())));
  }
}

void WindowLookTest::captionsReadWhole_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("wraps");

  // Only labels get word wrap from captionRect; those named here are expected to take more than
  // one line, and all others exactly one.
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
  // QRect::contains is false for a null rectangle, so a caption that leaves no ink fails here as
  // well.
  QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                                             .arg(ink.x())
                                             .arg(ink.y())
                                             .arg(ink.width())
                                             .arg(ink.height())
                                             .arg(box.x())
                                             .arg(box.y())
                                             .arg(box.width())
                                             .arg(box.height())));
  // Works both ways: a one-line caption that starts to wrap fails, and so does a wrapped one that
  // shrinks to a single line.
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
  // A label is checked over its full rectangle, margins included, not just the contents rectangle
  // that captionRect would give.
  QRect box =
      qobject_cast<const QLabel*>(&captioned) ? captioned.rect() : captionRect(captioned, &flags);
  box.translate(captioned.mapTo(window.get(), QPoint()));
  const QImage shot = window->grab().toImage();

  int orangePixels = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      // The first pixel of another colour ends the row, so the message gives the topmost one, and
      // the leftmost on its line.
      QVERIFY2(isOrangeOnBlack(pixel),
               qPrintable(QStringLiteral("%1 at %2,%3").arg(QColor(pixel).name()).arg(x).arg(y)));
      // A box left entirely black would pass the check above. Counting pixels with red of 192 or
      // more, whose green is then at least 94, proves that text was drawn.
      if (qRed(pixel) >= 192) ++orangePixels;
    }
  }
  QVERIFY(orangePixels > 0);
}

void WindowLookTest::focusStandsOut_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("name");
  for (const char* name : {"mins", "tcost", "option1", "Option2", "Option3", "Check1", "Check2",
                           "custom", "permin", "xcon", "Command2", "exit"})
    QTest::addRow("cost window %s", name) << "cost2" << name;
  for (const char* name :
       {"HScroll1", "HScroll2", "Text1", "Text2", "Command1", "Text3", "Command2"})
    QTest::addRow("download window %s", name) << "Form1" << name;
}

// Tabbing onto a control rings it. What changes forms a closed outline (its corners may be
// rounded off) whose every pixel stands out at 3:1 or more from the unchanged pixels beside it,
// outside and in, and a full ring of it changed by 3:1 or more from what was there before.
void WindowLookTest::focusStandsOut() {
  QFETCH(QString, form);
  QFETCH(QString, name);

  const std::unique_ptr<QWidget> window = openWindow(form);
  QVERIFY(window);
  QWidget& focused = control(*window, name);
  // On an X server with no window manager nobody activates the window but the program.
  window->activateWindow();
  // A widget has focus only while its window is active, so without this wait the hasFocus check
  // below could fail for no fault of the control.
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  // Focus is parked on the window so that the first picture shows the control without it; the
  // difference between the two pictures is then the focus mark.
  window->setFocus();
  const QImage before = window->grab().toImage();
  focused.setFocus(Qt::TabFocusReason);
  QVERIFY(focused.hasFocus());
  const QImage after = window->grab().toImage();

  const QRect place = placeIn(*window, focused);
  // A pixel counts as changed when one of its channels moves by more than 8: from black, (6, 8, 3)
  // does not count and (9, 0, 0) does. Pixels outside the control never count.
  const auto changed = [&](QPoint p) {
    if (!place.contains(p)) return false;
    const QRgb a = before.pixel(p);
    const QRgb b = after.pixel(p);
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))}) > 8;
  };
  // Grows to the bounding box of all changed pixels, whose edges are taken below as the ring's
  // outer outline.
  QRect mark;
  int stronglyChanged = 0;
  for (int y = place.top(); y <= place.bottom(); ++y) {
    for (int x = place.left(); x <= place.right(); ++x) {
      if (!changed({x, y})) continue;
      mark |= QRect(x, y, 1, 1);
      if (contrastRatio(before.pixel(x, y), after.pixel(x, y)) >= 3.0) ++stronglyChanged;
    }
  }
  // With nothing changed the box is still null, with width and height 0, and fails here before the
  // sums below use it.
  QVERIFY2(mark.width() > 4 && mark.height() > 4, "no focus mark");
  // Each corner belongs to two sides, so four are taken off: a mark of 60 x 20 has 2 * 80 - 4 =
  // 156 pixels round it.
  const int perimeter = 2 * (mark.width() + mark.height()) - 4;
  // The allowance of 8 leaves two pixels per corner for rounding, so a ring of 156 needs 148
  // strong changes.
  QVERIFY2(stronglyChanged >= perimeter - 8,
           qPrintable(QStringLiteral("%1 pixels changed by 3:1 round a ring of %2")
                          .arg(stronglyChanged)
                          .arg(perimeter)));

  // A neighbour that changed too belongs to the ring, as in one two pixels thick, and is no ground
  // to compare with; one beyond the image does not exist. A failure returns from this lambda only,
  // so the loop goes on to the next pixels.
  const auto standsOut = [&](QPoint p, QPoint neighbour, const QString& side) {
    if (!after.rect().contains(neighbour) || changed(neighbour)) return;
    const double ratio = contrastRatio(after.pixel(p), after.pixel(neighbour));
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 at %2,%3 next to %4 %5: %6:1")
                                          .arg(QColor(after.pixel(p)).name())
                                          .arg(p.x())
                                          .arg(p.y())
                                          .arg(QColor(after.pixel(neighbour)).name(), side)
                                          .arg(ratio, 0, 'f', 2)));
  };
  for (int y = mark.top(); y <= mark.bottom(); ++y) {
    for (int x = mark.left(); x <= mark.right(); ++x) {
      const QPoint p(x, y);
      // Points away from the mark on its edges and stays null inside it. With a mark from (10, 5),
      // the pixel (10, 12) gets (-1, 0), while the corner (10, 5) gets (-1, -1).
      QPoint outward;
      if (x == mark.left()) outward.rx() = -1;
      if (x == mark.right()) outward.rx() = 1;
      if (y == mark.top()) outward.ry() = -1;
      if (y == mark.bottom()) outward.ry() = 1;
      // Skips the inside of the mark and its four corners, which may be rounded off and have no
      // single outward side.
      if (outward.isNull() || (outward.x() != 0 && outward.y() != 0)) continue;
      // Every other pixel on the edge must have changed, or the outline is not closed.
      QVERIFY2(changed(p),
               qPrintable(QStringLiteral("a gap in the outline at %1,%2").arg(x).arg(y)));
      standsOut(p, p + outward, "outside");
      standsOut(p, p - outward, "inside");
    }
  }
}

void WindowLookTest::pictureShowsWhereNothingCoversIt_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QPoint>("pictureOffset");  // where the picture's pixel comes from

  for (QPoint point :
       {QPoint(2, 2), QPoint(150, 60), QPoint(300, 300), QPoint(60, 300), QPoint(310, 338)}) {
    QTest::addRow("cost window at %d,%d", point.x(), point.y()) << "cost2" << point << QPoint();
  }
  // The offset means that the window's point (2, 2) shows the picture's pixel (2, 10).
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
  // The topmost child at the point must be one of the image controls; under any other control the
  // colour would say nothing about the picture.
  const QWidget* shown = window->childAt(point);
  QVERIFY(shown);
  QVERIFY(shown->objectName().startsWith("Image"));

  const QImage picture(":/assets/background.bmp");
  // A picture that failed to load has size 0 x 0 and stops here. The size also keeps the lookups
  // in range, the farthest rows reading (330, 218) and (310, 338).
  QCOMPARE(picture.size(), QSize(390, 375));
  QCOMPARE(QColor(window->grab().toImage().pixel(point)),
           QColor(picture.pixel(point + pictureOffset)));
}

// Written out because two steps must fit round the application's start: the desktop look is
// declined before QApplication exists, and the palette is read once it does but before qExec
// reaches initTestCase. The value returned is 0 only if no test failed.
int main(int argc, char* argv[]) {
  declineDesktopLook();
  QApplication application(argc, argv);
  desktopPalette = QApplication::palette();
  WindowLookTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_window_look.moc"
