#include "free_text_combo_box.h"

#include "screen_reader_platform.h"

#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

FreeTextComboBox::FreeTextComboBox(QWidget* parent) : QComboBox(parent) {
  auto* edit = new QLineEdit(this);
  // setLineEdit gives a line edit that has no completer one that completes from the list, built
  // over the list's model; a bare completer set first spares building that one, and goes with
  // this constructor.
  QCompleter placeholder;
  edit->setCompleter(&placeholder);
  setLineEdit(edit);
  setCompleter(nullptr);
}

bool FreeTextComboBox::event(QEvent* event) {
  if (event->type() == QEvent::Polish) nameTextOfEditableBox(*this);
  return QComboBox::event(event);
}
