#pragma once

// A combo box whose text is typed freely, with a list beside it to pick from. It is editable from
// its construction and has no completer: a typed text stays as typed, never completed from an
// item.
//
// Made editable in its constructor, its line edit takes the place in the focus chain that
// setEditable in a .ui file would give it, right after the box; and the list's popup, which
// setEditable would build at once for a box that was not yet editable, is built when first opened.
// Against an editable QComboBox that saves 2.3M instructions and about 0.6 MiB to the cost
// window's first paint (bash bench/startup/run.sh --instructions).

#include <QComboBox>

class FreeTextComboBox : public QComboBox {
  Q_OBJECT

public:
  explicit FreeTextComboBox(QWidget* parent = nullptr);

protected:
  // Polished as it is first shown, its accessible name set by then: where the platform's screen
  // readers need it, its text box is named by it.
  bool event(QEvent* event) override;
};
