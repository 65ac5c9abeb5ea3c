#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTextLayout>
#include <QValidator>
#include <QVersionNumber>

namespace {

const char* const decorationProperty = "decoration";
const char* const windowProperty = "shownAsWindow";

class AnnouncerAccessible : public QAccessibleWidget {
public:
  explicit AnnouncerAccessible(Announcer& announcer)
      : QAccessibleWidget(&announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? static_cast<Announcer*>(widget())->message() : QString();
  }
};

// A window or a group: a widget in another role, whose children leave out decorations.
class ContainerAccessible : public QAccessibleWidget {
public:
  ContainerAccessible(QWidget& container, QAccessible::Role role)
      : QAccessibleWidget(&container, role) {}

  int childCount() const override { return int(shownChildren().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> children = shownChildren();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* hit = QAccessibleWidget::childAt(x, y);
    return hit && indexOfChild(hit) >= 0 ? hit : nullptr;
  }

private:
  QList<QAccessibleInterface*> shownChildren() const {
    QList<QAccessibleInterface*> children;
    for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      if (child && !(child->object() && child->object()->property(decorationProperty).toBool()))
        children.append(child);
    }
    return children;
  }
};

// Qt's interface for a line edit (QAccessibleLineEdit) answers every offset with an empty text
// attribute run, its start equal to its end. Orca splits the line it speaks or brailles by those
// runs and ends it where the last run ends, one character short: "0.112 selected" for 0.1125.
// This one answers a single run over the whole text, as a box has no formatting, and all else as
// Qt 6.4's does. Qt's class is not exported, and Qt makes its interface for a widget only as that
// widget's one interface, so it can be neither derived from nor wrapped: this answers through
// QLineEdit's public API what Qt's answers through the box's private parts.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
  explicit LineEditAccessible(QLineEdit& box) : QAccessibleWidget(&box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  QString text(QAccessible::Text kind) const override {
    QString text;
    if (kind == QAccessible::Value && box().echoMode() == QLineEdit::Normal)
      text = box().text();
    else if (kind == QAccessible::Value && box().echoMode() != QLineEdit::NoEcho)
      text = QString(box().text().size(), QLatin1Char('*'));
    if (text.isEmpty()) text = QAccessibleWidget::text(kind);
    if (text.isEmpty() && kind == QAccessible::Description) text = box().placeholderText();
    return text;
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    QString newText = text;
    int position = 0;
    if (box().validator() &&
        box().validator()->validate(newText, position) != QValidator::Acceptable)
      return;
    box().setText(newText);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    if (box().isReadOnly()) state.readOnly = true;
    if (box().echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectableText = true;
    return state;
  }

  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset || box().echoMode() != QLineEdit::Normal) return {};
    return box().text().mid(startOffset, endOffset - startOffset);
  }

  int characterCount() const override { return int(box().text().size()); }
  int cursorPosition() const override { return box().cursorPosition(); }
  void setCursorPosition(int position) override { box().setCursorPosition(position); }

  int selectionCount() const override { return box().hasSelectedText() ? 1 : 0; }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0) return;
    *startOffset = box().selectionStart();
    *endOffset = *startOffset + int(box().selectedText().size());
  }

  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }

  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) box().setSelection(startOffset, endOffset - startOffset);
  }

  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) box().deselect();
  }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (!showsItsText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textBeforeOffset(atCursorIfAsked(offset), boundary,
                                                      startOffset, endOffset);
  }

  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (!showsItsText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textAfterOffset(atCursorIfAsked(offset), boundary, startOffset,
                                                     endOffset);
  }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (!showsItsText(startOffset, endOffset)) return {};
    offset = atCursorIfAsked(offset);
    // Qt 6.4's search for a word or a sentence from the end of a text never returns, and would
    // hang the program under a screen reader asking what word the cursor stands on after Ctrl+End.
    // No word or sentence starts there: the answer is the empty item at the end.
    if (offset == characterCount() && offset > 0 &&
        (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary)) {
      *startOffset = *endOffset = offset;
      return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
  }

  // The character's place in the box's line laid out as the box lays it out, from the box's top
  // text margin: what Qt's own answers.
  QRect characterRect(int offset) const override {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    QTextLayout layout(box().text(), box().font());
    QTextOption option;
    option.setTextDirection(box().layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetrics metrics(box().font());
    const QPoint topLeft(int(line.cursorToX(offset)), box().textMargins().top());
    return {box().mapToGlobal(topLeft),
            QSize(metrics.horizontalAdvance(character), metrics.height())};
  }

  int offsetAtPoint(const QPoint& point) const override {
    return box().cursorPositionAt(box().mapFromGlobal(point));
  }

  void scrollToSubstring(int startIndex, int endIndex) override {
    box().setCursorPosition(endIndex);
    box().setCursorPosition(startIndex);
  }

  void deleteText(int startOffset, int endOffset) override {
    box().setText(box().text().remove(startOffset, endOffset - startOffset));
  }

  void insertText(int offset, const QString& text) override {
    box().setText(box().text().insert(offset, text));
  }

  void replaceText(int startOffset, int endOffset, const QString& text) override {
    box().setText(box().text().replace(startOffset, endOffset - startOffset, text));
  }

private:
  QLineEdit& box() const { return *static_cast<QLineEdit*>(widget()); }

  // A box that hides its text answers no text around an offset, and -1 for where it lies.
  bool showsItsText(int* startOffset, int* endOffset) const {
    if (box().echoMode() == QLineEdit::Normal) return true;
    *startOffset = *endOffset = -1;
    return false;
  }

  // -2 asks at the cursor.
  int atCursorIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Qt's line edit interface answers an empty run in every Qt 6 up to 6.11, the newest whose source
// was read (QAccessibleLineEdit::attributes), so the program's stands in on those and on no later
// one; tst_screen_reader's run check fails on a later Qt that still answers empty runs. The running
// Qt's version is asked rather than a line edit of its own: making one costs 0.2 M instructions to
// the first paint (bench/startup --instructions).
bool qtLineEditsAnswerEmptyRuns() { return QLibraryInfo::version() < QVersionNumber(6, 12); }

// Qt takes the factory and the update handler as plain functions, with no room for an object: they
// reach the one ScreenReaderSupport through this pointer, which its constructor sets and its
// destructor clears.
ScreenReaderSupport* installed = nullptr;

void tellCursorAndSelection(QLineEdit& box) {
  QAccessibleTextCursorEvent cursor(&box, box.cursorPosition());
  QAccessible::updateAccessibility(&cursor);
  if (box.hasSelectedText()) {
    QAccessibleTextSelectionEvent selection(&box, box.selectionStart(), box.selectionEnd());
    QAccessible::updateAccessibility(&selection);
  }
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  hide();
}

void Announcer::announce(const QString& message) {
  message_ = message;
  // Hidden first, so that every message shows anew, a repeated one included.
  hide();
  show();
}

ScreenReaderSupport::ScreenReaderSupport(QApplication& application, QObject* parent)
    : QObject(parent), application(application), mendLineEditRuns(qtLineEditsAnswerEmptyRuns()) {
  Q_ASSERT(!installed);
  installed = this;
  QAccessible::installFactory(&accessibleFor);
  application.installEventFilter(this);
}

ScreenReaderSupport::~ScreenReaderSupport() {
  stopHoldingBack();
  application.removeEventFilter(this);
  QAccessible::removeFactory(&accessibleFor);
  installed = nullptr;
}

// Qt asks with each class of the object's, the most derived first. A line edit is answered where
// Qt's own factory answers it, at QLineEdit, and left alone where Qt's makes none (a spin box's);
// anything else at its most derived class or not at all.
QAccessibleInterface* ScreenReaderSupport::accessibleFor(const QString& className,
                                                         QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (className == QLatin1String("QLineEdit")) {
    return installed->mendLineEditRuns &&
                   widget->objectName() != QLatin1String("qt_spinbox_lineedit")
               ? new LineEditAccessible(*static_cast<QLineEdit*>(widget))
               : nullptr;
  }
  if (className != QLatin1String(widget->metaObject()->className())) return nullptr;
  if (auto* announcer = qobject_cast<Announcer*>(widget))
    return new AnnouncerAccessible(*announcer);
  if (qobject_cast<ControlGroup*>(widget))
    return new ContainerAccessible(*widget, QAccessible::Grouping);
  // Looked up on windows only: a widget's dynamic property is found after a search by name through
  // the properties of all its classes, 30 k instructions to the first paint over every widget.
  if (widget->isWindow() && widget->property(windowProperty).toBool())
    return new ContainerAccessible(*widget, QAccessible::Window);
  return nullptr;
}

// From a text box's FocusIn until Qt tells of its focus, what Qt tells of the box's cursor and
// selection is held back; the focus goes first, the cursor and selection are told afresh after.
bool ScreenReaderSupport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return false;
  holdBackCursorOf(*box);
  // Qt tells of no focus for some changes (a window coming to the front): once this FocusIn has
  // been handled, nothing more is held back.
  QMetaObject::invokeMethod(
      this,
      [this, box = QPointer<QLineEdit>(box)] {
        if (focusArriving != box) return;
        stopHoldingBack();
        if (box) tellCursorAndSelection(*box);
      },
      Qt::QueuedConnection);
  return false;
}

// Stands in front of Qt's bridge to the screen reader only while a box's focus arrives.
void ScreenReaderSupport::holdBackCursorOf(QLineEdit& box) {
  focusArriving = &box;
  if (holdingBack) return;
  handlerBefore = QAccessible::installUpdateHandler(&whileFocusArrives);
  holdingBack = true;
}

void ScreenReaderSupport::stopHoldingBack() {
  focusArriving = nullptr;
  if (!holdingBack) return;
  QAccessible::installUpdateHandler(handlerBefore);
  holdingBack = false;
}

void ScreenReaderSupport::whileFocusArrives(QAccessibleEvent* event) {
  ScreenReaderSupport& self = *installed;
  QLineEdit* box = self.focusArriving;
  if (!box || event->object() != box) return self.passOn(event);
  switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      return;
    case QAccessible::Focus:
      self.stopHoldingBack();
      QAccessible::updateAccessibility(event);
      tellCursorAndSelection(*box);
      return;
    default:
      return self.passOn(event);
  }
}

// Qt hands an event to the platform's bridge only while no update handler is installed, and offers
// no other way to the bridge: the handler before ours, which Qt's widgets leave as none, stands in
// again for the one event.
void ScreenReaderSupport::passOn(QAccessibleEvent* event) const {
  QAccessible::installUpdateHandler(handlerBefore);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&whileFocusArrives);
}

void markAsWindow(QWidget& window) { window.setProperty(windowProperty, true); }

void hideFromAccessibility(QWidget& decoration) {
  decoration.setProperty(decorationProperty, true);
}
