#include "accessibility.h"

#include "line_edit_accessible.h"
#include "screen_reader_platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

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

  // Pointer review: the shown child at a point of the screen, and where a decoration alone lies,
  // nothing. Qt's own asks child(i) for each i, which here gathers the children each time.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QAccessibleInterface* child : shownChildren())
      if (child->isValid() && child->rect().contains(x, y)) return child;
    return nullptr;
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

// Qt takes the factory as a plain function, with no room for an object: it reaches the one
// ScreenReaderSupport through this pointer, which its constructor sets and its destructor clears.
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
  // Hidden first, so that every message shows anew, a repeated one included.
  hide();
  if (message != message_) {
    message_ = message;
    // The message is the notification's name, and a screen reader may keep a name until told it
    // changed: Orca 48 (Debian 13) would speak the first message again for every later one. Told
    // while hidden, the change itself is not spoken.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
  }
  show();
  tellMessageThroughPlatform(*this, message);
}

ScreenReaderSupport::ScreenReaderSupport(QApplication& application, QObject* parent)
    : QObject(parent), application(application), mendLineEditRuns(qtLineEditsAnswerEmptyRuns()) {
  Q_ASSERT(!installed);
  installed = this;
  QAccessible::installFactory(&accessibleFor);
  application.installEventFilter(this);
}

ScreenReaderSupport::~ScreenReaderSupport() {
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
               ? makeLineEditAccessible(*static_cast<QLineEdit*>(widget))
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

// Qt tells of a text box's cursor and selection as its focus arrives, before it tells of the
// focus; once the FocusIn has been handled, the focus told, they are told again. Orca 43 (Debian
// 12) passes over the early selection for the later one waiting behind it, and speaks the box whole
// ("Total cost (£) text." "0.1125 selected."); where it has already taken its focus to a clicked
// box on the button press, silently, the cursor told after the focus is what it speaks. Orca 48
// (Debian 13) takes a focus before the text events that came with it.
bool ScreenReaderSupport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return false;
  QMetaObject::invokeMethod(
      this,
      [box = QPointer<QLineEdit>(box)] {
        // Only while the box still has the focus: it may have moved on already.
        if (box && box->hasFocus()) tellCursorAndSelection(*box);
      },
      Qt::QueuedConnection);
  return false;
}

void markAsWindow(QWidget& window) { window.setProperty(windowProperty, true); }

void hideFromAccessibility(QWidget& decoration) {
  decoration.setProperty(decorationProperty, true);
}
