#pragma once

// The design of a window as the tests read it: one row per control, listed top of the stack
// first, and the checks that hold a built window against those rows.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>
#include <vector>

#include "accessibility.h"

// A control of the window, found by its name; a test cannot go on without it. The name is taken
// as a view, so that a name made for the call is not mistaken for what the answer refers to.
template <typename Control = QWidget>
Control& control(const QWidget& window, QAnyStringView name) {
  auto* found = window.findChild<Control*>(name.toString());
  if (!found) qFatal("no control %s", qPrintable(name.toString()));
  return *found;
}

// The line edit a text box is, or a combo box holds.
inline QLineEdit* lineEditOf(QWidget* control) {
  if (auto* box = qobject_cast<QComboBox*>(control)) return box->lineEdit();
  return qobject_cast<QLineEdit*>(control);
}

// What a user does to put a text of their own in place of a box's text.
inline QTestEventList replacedBy(const QString& text) {
  QTestEventList keys;
  keys.addKeyClick(Qt::Key_A, Qt::ControlModifier);
  keys.addKeyClick(Qt::Key_Backspace);
  keys.addKeyClicks(text);
  return keys;
}

// A control of the window's own: one of its children, or a member of one of its groups, which
// only gather controls for a screen reader and paint nothing.
inline bool isOwnControl(const QWidget& control, const QWidget& window) {
  const QWidget* parent = control.parentWidget();
  if (parent && parent->inherits("ControlGroup")) parent = parent->parentWidget();
  return parent == &window;
}

struct ControlDesign {
  QString name;
  QString kind;       // the Qt class that stands for the control's kind
  QRect place;        // left, top, width, height in pixels of 15 twips
  QString text;       // caption or initial text
  QColor background;  // invalid where the toolkit's default stands
  QColor foreground;
  int tabPosition;  // -1: never takes the focus
  QString accessibleName;
  bool on = false;  // option selected, box checked
};

inline const QColor black(0, 0, 0);
inline const QColor white(255, 255, 255);
inline const QColor orange(255, 128, 0);

inline void addControlDesignRows(const std::vector<ControlDesign>& design) {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("foreground");
  QTest::addColumn<int>("tabPosition");
  QTest::addColumn<QString>("accessibleName");
  QTest::addColumn<bool>("on");
  for (const ControlDesign& c : design) {
    QTest::newRow(qPrintable(c.name)) << c.kind << c.place << c.text << c.background << c.foreground
                                      << c.tabPosition << c.accessibleName << c.on;
  }
}

// The text a control shows at start, whatever its kind.
inline QString shownText(const QWidget& control) {
  if (auto label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (auto button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (auto box = qobject_cast<const QLineEdit*>(&control)) return box->text();
  if (auto combo = qobject_cast<const QComboBox*>(&control)) return combo->currentText();
  return {};
}

inline void verifyControlDesign(QWidget& window) {
  QFETCH(QString, kind);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  QFETCH(QColor, background);
  QFETCH(QColor, foreground);
  QFETCH(int, tabPosition);
  QFETCH(QString, accessibleName);
  QFETCH(bool, on);

  auto* control = window.findChild<QWidget*>(QTest::currentDataTag());
  QVERIFY(control);
  QVERIFY(isOwnControl(*control, window));
  // The toolkit may stand in a class of its own for the kind, as it does for the rate boxes.
  QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
  QCOMPARE(QRect(control->mapTo(&window, QPoint()), control->size()), place);
  QCOMPARE(shownText(*control), text);

  // Text boxes paint their ground in Base, everything else in its background role; captions are
  // written in WindowText, a button's included.
  const bool isTextBox = qobject_cast<QLineEdit*>(control) != nullptr;
  const QPalette::ColorRole ground = isTextBox ? QPalette::Base : control->backgroundRole();
  const QPalette::ColorRole ink = isTextBox ? QPalette::Text : QPalette::WindowText;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    if (background.isValid()) {
      QCOMPARE(control->palette().color(group, ground), background);
      QVERIFY(isTextBox || control->autoFillBackground());
    }
    if (foreground.isValid()) QCOMPARE(control->palette().color(group, ink), foreground);
  }
  if (!background.isValid() && !foreground.isValid())
    QVERIFY2(!control->testAttribute(Qt::WA_SetPalette), "keeps the toolkit's colours");

  QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabPosition >= 0);
  if (auto button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->isChecked(), on);

  if (qobject_cast<QComboBox*>(control)) {
    // On Linux Qt names an editable combo box by its text and finds its label through the
    // label's buddy; the name the form gives it serves the other platforms.
    QCOMPARE(control->accessibleName(), accessibleName);
  } else if (!accessibleName.isEmpty()) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
  }
}

// Qt stacks a parent's children in the order of its child list, the last on top. The picture
// lies lowest, the labels above it in the design's order, every other control above them all; a
// group stands in the stack for its members, and the window's announcer, which has no size,
// nowhere.
inline void verifyStacking(const QWidget& window, const std::vector<ControlDesign>& design) {
  QStringList bottomFirst;
  for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->inherits("Announcer")) continue;
    if (!child->inherits("ControlGroup")) {
      bottomFirst << child->objectName();
      continue;
    }
    for (const QWidget* member : child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      bottomFirst << member->objectName();
  }
  QStringList labelsAndPicture;
  QStringList others;
  for (auto c = design.rbegin(); c != design.rend(); ++c)
    (c->kind == "QLabel" ? labelsAndPicture : others) << c->name;
  QCOMPARE(bottomFirst.mid(0, labelsAndPicture.size()), labelsAndPicture);
  QStringList othersStacked = bottomFirst.mid(labelsAndPicture.size());
  othersStacked.sort();
  others.sort();
  QCOMPARE(othersStacked, others);
}

// The window's own control that holds the focus (a combo box's text field counts as the box).
inline QString focusedControl(const QWidget& window) {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (isOwnControl(*w, window)) return w->objectName();
  return {};
}

inline QStringList tabOrder(const std::vector<ControlDesign>& design) {
  std::vector<const ControlDesign*> stops;
  for (const ControlDesign& c : design)
    if (c.tabPosition >= 0) stops.push_back(&c);
  std::sort(stops.begin(), stops.end(),
            [](auto a, auto b) { return a->tabPosition < b->tabPosition; });
  QStringList names;
  for (const ControlDesign* c : stops) names << c->name;
  return names;
}

// The focus chain holds every tab stop in the design's order, and a window shown for the first
// time puts the focus on the first of them. The Tab key then goes round them all, except that
// among the option buttons it stops only at the selected one (arrows move between them), as it
// does on Windows; Shift+Tab goes round the same stops backwards.
inline void verifyFocusAndTabOrder(QWidget& window, const std::vector<ControlDesign>& design) {
  const QStringList order = tabOrder(design);
  QStringList chain;
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
    if (isOwnControl(*w, window) && (w->focusPolicy() & Qt::TabFocus)) chain << w->objectName();
  QCOMPARE(chain, order);

  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QStringList tabStops;
  for (const QString& name : order) {
    auto* option = window.findChild<QRadioButton*>(name);
    if (!option || option->isChecked()) tabStops << name;
  }
  QStringList visited{focusedControl(window)};
  for (qsizetype i = 0; i < tabStops.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << focusedControl(window);
  }
  QCOMPARE(visited, tabStops + QStringList{tabStops.front()});

  QStringList backwards{tabStops.front()};
  for (auto stop = tabStops.rbegin(); stop != tabStops.rend(); ++stop) backwards << *stop;
  QStringList visitedBackwards{focusedControl(window)};
  for (qsizetype i = 0; i < tabStops.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    visitedBackwards << focusedControl(window);
  }
  QCOMPARE(visitedBackwards, backwards);
}

// Keys go to the control with the focus, as a user's do; a combo box completes typed text only
// while it has the focus.
inline void typeInto(QWidget& control, QTestEventList input) {
  control.setFocus();
  input.simulate(&control);
}

// A text that no box of ours may cut short: longer than QLineEdit's own limit of 32767.
inline QString textBeyondLineEditLimit() { return QString(39'999, ' ') + QLatin1Char('1'); }

// Where a part of a scroll bar (an arrow, the track, the thumb) lies, as the style draws it.
inline QRect scrollBarPart(const QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.upsideDown = bar.invertedAppearance();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// A window opens with its client area where the design puts it, keeps that size, and carries
// close and minimise buttons but no maximise.
inline void verifyFixedFrame(const QWidget& window, const QRect& clientArea) {
  QCOMPARE(window.geometry(), clientArea);
  QCOMPARE(window.minimumSize(), clientArea.size());
  QCOMPARE(window.maximumSize(), clientArea.size());
  QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
  QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// The light red ground a box takes when the rule cannot use its text.
inline bool isMarked(const QWidget& input) {
  return input.palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base);
}

// What the window last told a screen reader, shown anew as a notification; nothing at all when
// `message` is empty.
inline void verifyAnnounced(const QWidget& window, const QString& message) {
  auto* announcer = window.findChild<Announcer*>();
  QVERIFY(announcer);
  QCOMPARE(announcer->message(), message);
  QCOMPARE(announcer->isVisible(), !message.isEmpty());
  QCOMPARE(announcer->size(), QSize(0, 0));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcer);
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::Notification);
  QCOMPARE(accessible->text(QAccessible::Name), message);
}

// A box a handler wrote holds the whole text and shows it from its first character, the cursor
// standing before it at the box's left; a text wider than the box is also its tool tip.
inline void verifyShownFromStart(const QLineEdit& box, const QString& text, bool widerThanBox) {
  QCOMPARE(box.text(), text);
  QCOMPARE(box.cursorPosition(), 0);
  const int cursorX = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  QVERIFY2(cursorX < box.height() / 2, qPrintable(QStringLiteral("cursor at x %1").arg(cursorX)));
  QCOMPARE(box.toolTip(), widerThanBox ? text : QString());
}
