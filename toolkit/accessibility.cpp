#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

const char* const decorationProperty = "decoration";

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

// The program's windows are QWidget's own subclasses shown as top-level windows.
bool isPlainWindow(const QWidget& widget) {
  const QMetaObject* type = widget.metaObject();
  return (type == &QWidget::staticMetaObject || type->superClass() == &QWidget::staticMetaObject) &&
         widget.isWindow() && widget.windowType() == Qt::Window;
}

// Qt asks with each class of the object's, the most derived first: answer to that or not at all.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || className != QLatin1String(widget->metaObject()->className())) return nullptr;
  if (auto* announcer = qobject_cast<Announcer*>(widget))
    return new AnnouncerAccessible(*announcer);
  if (qobject_cast<ControlGroup*>(widget))
    return new ContainerAccessible(*widget, QAccessible::Grouping);
  if (isPlainWindow(*widget)) return new ContainerAccessible(*widget, QAccessible::Window);
  return nullptr;
}

// From a text box's FocusIn until Qt tells of its focus, what it tells of the box's cursor and
// selection is held back; the focus goes first, the cursor and selection are told afresh after.
QPointer<QLineEdit> focusArriving;

void toScreenReader(QAccessibleEvent* event) {
  // With no handler installed, Qt hands the event to the platform's bridge.
  const QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(ours);
}

void tellCursorAndSelection(QLineEdit& box) {
  QAccessibleTextCursorEvent cursor(&box, box.cursorPosition());
  toScreenReader(&cursor);
  if (box.hasSelectedText()) {
    QAccessibleTextSelectionEvent selection(&box, box.selectionStart(), box.selectionEnd());
    toScreenReader(&selection);
  }
}

void focusBeforeCursor(QAccessibleEvent* event) {
  if (!focusArriving || event->object() != focusArriving) return toScreenReader(event);
  switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      return;
    case QAccessible::Focus: {
      QLineEdit& box = *focusArriving;
      focusArriving = nullptr;
      toScreenReader(event);
      tellCursorAndSelection(box);
      return;
    }
    default:
      return toScreenReader(event);
  }
}

class FocusArrivalWatcher : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    focusArriving = box;
    // Qt tells of no focus for some changes (a window coming to the front): once this FocusIn has
    // been handled, nothing more is held back.
    QMetaObject::invokeMethod(
        this,
        [box = QPointer<QLineEdit>(box)] {
          if (!box || focusArriving != box) return;
          focusArriving = nullptr;
          tellCursorAndSelection(*box);
        },
        Qt::QueuedConnection);
    return false;
  }
};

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

void installAccessibility(QApplication& application) {
  static FocusArrivalWatcher watcher;
  QAccessible::installFactory(accessibleFor);
  application.installEventFilter(&watcher);
  QAccessible::installUpdateHandler(focusBeforeCursor);
}

void hideFromAccessibility(QWidget& decoration) {
  decoration.setProperty(decorationProperty, true);
}
