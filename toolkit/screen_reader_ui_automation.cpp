#include "screen_reader_platform.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

// Qt's UI Automation bridge raises nothing for a widget shown (ObjectShow), nor for a name changed
// but a combo box's (Qt 6.4 and 6.8), so the announcer's notification is never heard on Windows.
// The message goes as a UI Automation notification, which Narrator and NVDA speak without moving
// the focus, through the one event each Qt raises one for: Qt 6.4's bridge a value change whose
// value is a text (QWindowsUiaMainProvider::notifyValueChange), Qt 6.8's its announcement event,
// where a text value is only a Value property change.
void tellMessageThroughPlatform(QWidget& announcer, const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(&announcer, message);
#else
  QAccessibleValueChangeEvent event(&announcer, message);
#endif
  QAccessible::updateAccessibility(&event);
}

// Under UI Automation the box's text is an Edit of its own below the ComboBox, and it is what the
// focus names when a person clicks into the box or types in it: nameless, a screen reader says
// only "edit". Qt names a line edit by its accessible name alone.
void nameTextOfEditableBox(QComboBox& box) {
  if (QLineEdit* text = box.lineEdit()) text->setAccessibleName(box.accessibleName());
}
