#include "outcome_display.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

#include "accessibility.h"

namespace {

// Light red under black text reads at 14:1.
const QColor markedBase(255, 200, 200);

QString reasonText(FailureReason reason) {
  switch (reason) {
    case FailureReason::notANumber:
      return QCoreApplication::translate("outcome_display", "not a number");
    case FailureReason::tooLarge:
      return QCoreApplication::translate("outcome_display", "too large to compute");
  }
  return {};
}

// The mark on an input a rule could not use. It keeps the colours the input had, and lives as
// the input's child until the input's text changes or the next calculation of the window.
class InputMark : public QObject {
  Q_OBJECT

public:
  InputMark(QWidget& input, FailureReason reason)
      : QObject(&input),
        input_(input),
        // An input that took the window's colours goes back to taking them: an empty palette.
        unmarkedPalette_(input.testAttribute(Qt::WA_SetPalette) ? input.palette() : QPalette()) {
    QPalette palette = input.palette();
    palette.setColor(QPalette::Base, markedBase);
    input.setPalette(palette);
    input.setToolTip(reasonText(reason));
    // The connection goes with the mark.
    if (auto* box = qobject_cast<QLineEdit*>(&input))
      connect(box, &QLineEdit::textChanged, this, [this] { remove(); });
    if (auto* box = qobject_cast<QComboBox*>(&input))
      connect(box, &QComboBox::editTextChanged, this, [this] { remove(); });
  }

  static InputMark* on(const QWidget& input) {
    return input.findChild<InputMark*>(QString(), Qt::FindDirectChildrenOnly);
  }

  void remove() {
    input_.setPalette(unmarkedPalette_);
    input_.setToolTip(QString());
    delete this;
  }

private:
  QWidget& input_;
  const QPalette unmarkedPalette_;
};

void clearInputMark(QWidget& input) {
  if (InputMark* mark = InputMark::on(input)) mark->remove();
}

void clearInputMarks(QWidget& window) {
  for (InputMark* mark : window.findChildren<InputMark*>()) mark->remove();
}

// The room QLineEdit leaves for its text: inside its frame and text margins, less the two pixels
// it keeps clear on either side.
int textRoom(const QLineEdit& box) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.lineWidth =
      box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  return contents.marginsRemoved(box.textMargins()).width() - 2 * 2;
}

}  // namespace

void writeResult(QLineEdit& box, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  clearInputMark(box);
  box.setText(shown);
  // A new text leaves the cursor at its end, which would show a long result's last digits.
  box.setCursorPosition(0);
  const bool wider = QFontMetrics(box.font()).horizontalAdvance(shown) > textRoom(box);
  box.setToolTip(wider ? shown : QString());
}

void showResult(QLineEdit& box, const std::string& text, Announcer& announcer) {
  clearInputMarks(*box.window());
  writeResult(box, text);
  announcer.announce(box.accessibleName() + QLatin1Char(' ') + box.text());
}

void showFailure(FailureReason reason, std::initializer_list<RuleInput> inputs,
                 Announcer& announcer) {
  clearInputMarks(*announcer.window());
  QApplication::beep();
  QStringList names;
  for (const RuleInput& input : inputs) {
    if (!input.blamed) continue;
    new InputMark(input.control, reason);
    names << input.control.accessibleName();
  }
  const QString last = names.takeLast();
  const QString which = names.isEmpty()
                            ? last
                            : QCoreApplication::translate("outcome_display", "%1 and %2")
                                  .arg(names.join(QStringLiteral(", ")), last);
  announcer.announce(which + QStringLiteral(": ") + reasonText(reason));
}

bool isInputMarked(const QWidget& input) { return InputMark::on(input) != nullptr; }

#include "outcome_display.moc"
