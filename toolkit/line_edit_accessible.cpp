#include "line_edit_accessible.h"

#include <QAccessibleWidget>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>
#include <QVersionNumber>

namespace {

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
    return QAccessibleTextInterface::textBeforeOffset(offsetAsked(offset), boundary, startOffset,
                                                      endOffset);
  }

  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (!showsItsText(startOffset, endOffset)) return {};
    return QAccessibleTextInterface::textAfterOffset(offsetAsked(offset), boundary, startOffset,
                                                     endOffset);
  }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (!showsItsText(startOffset, endOffset)) return {};
    offset = offsetAsked(offset);
    // Qt's search for a word or a sentence from the end of a text never returns (the same code in
    // Qt 6.4 and 6.8), and would hang the program under a screen reader asking what word the
    // cursor stands on after Ctrl+End, or at -1, which Qt's bridge passes on unchanged. No word or
    // sentence starts there: the answer is the empty item at the end. Qt's answers any other
    // offset, one outside the text with no item at -1 to -1.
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

  // -2 asks at the cursor, -1 at the end of the text.
  int offsetAsked(int offset) const {
    if (offset == -2) return cursorPosition();
    return offset == -1 ? characterCount() : offset;
  }
};

}  // namespace

// Qt's line edit interface answers an empty run in every Qt 6 up to 6.11, the newest whose source
// was read (QAccessibleLineEdit::attributes), so the program's stands in on those and on no later
// one; tst_screen_reader's run check fails on a later Qt that still answers empty runs. The running
// Qt's version is asked rather than a line edit of its own: making one costs 0.2 M instructions to
// the first paint (bench/startup --instructions).
bool qtLineEditsAnswerEmptyRuns() { return QLibraryInfo::version() < QVersionNumber(6, 12); }

QAccessibleInterface* makeLineEditAccessible(QLineEdit& box) { return new LineEditAccessible(box); }
