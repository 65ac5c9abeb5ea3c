// What the windows offer a screen reader, asked in process of the accessible interfaces that Qt's
// bridge to AT-SPI (and so Orca) reads.

#include <QAccessible>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <limits>
#include <memory>

#include "accessibility.h"
#include "cost_window.h"
#include "download_window.h"

namespace {

// The text box of a control: a line edit, or the edit field of a combo box.
QLineEdit& boxOf(const QWidget& window, const QString& name) {
  auto* control = window.findChild<QWidget*>(name);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    return *combo->lineEdit();
  if (auto* box = qobject_cast<QLineEdit*>(control)) return *box;
  qFatal("no text box %s", qPrintable(name));
}

std::unique_ptr<QWidget> windowNamed(const QString& name) {
  if (name == QLatin1String("cost2")) return std::make_unique<CostWindow>();
  return std::make_unique<DownloadWindow>();
}

// The controls under `accessible` whose interfaces offer a text, a combo box's edit field by the
// combo box's name.
void collectTexts(QAccessibleInterface& accessible, QStringList& names) {
  if (accessible.textInterface()) {
    QObject* object = accessible.object();
    names << (object->objectName().isEmpty() ? object->parent()->objectName()
                                             : object->objectName());
  }
  for (int i = 0; i < accessible.childCount(); ++i)
    if (QAccessibleInterface* child = accessible.child(i)) collectTexts(*child, names);
}

QString stateText(const QAccessible::State& state) {
  quint64 bits = 0;
  static_assert(sizeof state == sizeof bits);
  std::memcpy(&bits, &state, sizeof bits);
  return QString::number(bits, 16);
}

QString boundaryName(QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary:
      return QStringLiteral("char");
    case QAccessible::WordBoundary:
      return QStringLiteral("word");
    case QAccessible::SentenceBoundary:
      return QStringLiteral("sentence");
    case QAccessible::ParagraphBoundary:
      return QStringLiteral("paragraph");
    case QAccessible::LineBoundary:
      return QStringLiteral("line");
    case QAccessible::NoBoundary:
      break;
  }
  return QStringLiteral("none");
}

// Everything a screen reader can ask of a text box's interface but its text attributes, one
// answer a line; places relative to the box, so that two boxes alike answer alike wherever they
// are.
QStringList answers(QAccessibleInterface& accessible, QLineEdit& box) {
  QStringList lines;
  lines << QStringLiteral("role %1").arg(accessible.role())
        << QStringLiteral("state %1").arg(stateText(accessible.state()));
  for (const QAccessible::Text kind :
       {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
        QAccessible::Accelerator})
    lines << QStringLiteral("text %1: %2").arg(kind).arg(accessible.text(kind));
  for (const auto& [related, relation] : accessible.relations())
    lines << QStringLiteral("relation %1 to %2").arg(relation).arg(related->object()->objectName());
  if (QAccessibleActionInterface* actions = accessible.actionInterface())
    lines << QStringLiteral("actions %1").arg(actions->actionNames().join(u','));

  QAccessibleTextInterface* text = accessible.textInterface();
  if (!text) return lines << QStringLiteral("no text interface");
  const int count = text->characterCount();
  int start = 0;
  int end = 0;
  text->selection(0, &start, &end);
  lines << QStringLiteral("count %1, cursor %2, %3 selections, selection %4-%5")
               .arg(count)
               .arg(text->cursorPosition())
               .arg(text->selectionCount())
               .arg(start)
               .arg(end)
        << QStringLiteral("text '%1'").arg(text->text(0, count));
  for (const int offset : {-2, 0, count / 2, count}) {
    for (const QAccessible::TextBoundaryType boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary}) {
      // Qt's textAtOffset (6.4 and 6.8) never returns for a word or a sentence at the end of a text
      // (everyOffsetAnswers holds ours to an answer there).
      const int at = offset == -2 ? text->cursorPosition() : offset;
      if (at < count || count == 0 || boundary == QAccessible::CharBoundary ||
          boundary == QAccessible::LineBoundary) {
        const QString item = text->textAtOffset(offset, boundary, &start, &end);
        lines << QStringLiteral("%1 at %2: '%3' %4-%5")
                     .arg(boundaryName(boundary))
                     .arg(offset)
                     .arg(item)
                     .arg(start)
                     .arg(end);
      }
      const QString before = text->textBeforeOffset(offset, boundary, &start, &end);
      lines << QStringLiteral("%1 before %2: '%3' %4-%5")
                   .arg(boundaryName(boundary))
                   .arg(offset)
                   .arg(before)
                   .arg(start)
                   .arg(end);
      const QString after = text->textAfterOffset(offset, boundary, &start, &end);
      lines << QStringLiteral("%1 after %2: '%3' %4-%5")
                   .arg(boundaryName(boundary))
                   .arg(offset)
                   .arg(after)
                   .arg(start)
                   .arg(end);
    }
  }
  const QPoint origin = box.mapToGlobal(QPoint());
  for (int offset = -1; offset <= count; ++offset) {
    const QRect place = text->characterRect(offset);
    lines << QStringLiteral("character %1 at %2,%3 %4x%5")
                 .arg(offset)
                 .arg(place.isNull() ? 0 : place.x() - origin.x())
                 .arg(place.isNull() ? 0 : place.y() - origin.y())
                 .arg(place.width())
                 .arg(place.height());
  }
  for (const int x : {0, 8, 30, box.width() - 2})
    lines << QStringLiteral("offset at %1: %2")
                 .arg(x)
                 .arg(text->offsetAtPoint(origin + QPoint(x, box.height() / 2)));
  return lines;
}

// What a box holds after a screen reader's edits through its interface.
QStringList afterEdits(QAccessibleInterface& accessible, QLineEdit& box) {
  QStringList lines;
  const auto holds = [&] {
    lines << QStringLiteral("'%1' cursor %2 selected %3+%4")
                 .arg(box.text())
                 .arg(box.cursorPosition())
                 .arg(box.selectionStart())
                 .arg(box.selectedText().size());
  };
  QAccessibleTextInterface& text = *accessible.textInterface();
  QAccessibleEditableTextInterface& editable = *accessible.editableTextInterface();
  editable.insertText(0, QStringLiteral("31"));
  holds();
  text.setCursorPosition(1);
  holds();
  text.setSelection(0, 1, 3);
  holds();
  text.removeSelection(0);
  holds();
  text.addSelection(0, 2);
  holds();
  text.scrollToSubstring(1, 2);
  holds();
  editable.insertText(1, QStringLiteral("42"));
  holds();
  editable.replaceText(0, 2, QStringLiteral("9"));
  holds();
  editable.deleteText(1, 2);
  holds();
  accessible.setText(QAccessible::Value, QStringLiteral("a1"));
  holds();
  accessible.setText(QAccessible::Value, QStringLiteral("17"));
  holds();
  return lines;
}

// A text box in a window of its own, labelled by a buddy, whose text a label echoes.
struct LabelledBox {
  QWidget window;
  QLabel* label = new QLabel(QStringLiteral("&Minutes Connected"), &window);
  QLabel* echo = new QLabel(&window);
  QLineEdit* box = new QLineEdit(&window);

  LabelledBox() {
    window.setObjectName(QStringLiteral("window"));
    label->setObjectName(QStringLiteral("label"));
    echo->setObjectName(QStringLiteral("echo"));
    box->setObjectName(QStringLiteral("box"));
    window.resize(200, 60);
    label->setGeometry(0, 0, 80, 25);
    box->setGeometry(90, 0, 105, 25);
    label->setBuddy(box);
    QObject::connect(box, &QLineEdit::textChanged, echo, &QLabel::setText);
  }
};

}  // namespace

class ScreenReaderTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void runsCoverTheText_data();
  void runsCoverTheText();
  void everyTextIsABoxInTheTable_data();
  void everyTextIsABoxInTheTable();
  void boxAnswersAsQtsOwn_data();
  void boxAnswersAsQtsOwn();
  void everyOffsetAnswers_data();
  void everyOffsetAnswers();
  void windowsAreNamedFrames_data();
  void windowsAreNamedFrames();

private:
  // A box whose interface Qt made itself, before the program's factory was there.
  std::unique_ptr<LabelledBox> qtsOwn;
};

void ScreenReaderTest::initTestCase() {
  qtsOwn = std::make_unique<LabelledBox>();
  QVERIFY(QAccessible::queryAccessibleInterface(qtsOwn->box));
  new ScreenReaderSupport(*qApp, this);
}

// Orca splits the line it speaks by the text's attribute runs, from the first offset to the end:
// every box, whatever its text, answers one run over the whole of it at every offset.
void ScreenReaderTest::runsCoverTheText_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("text");
  const std::pair<const char*, const char*> boxes[] = {
      {"cost2", "mins"},  {"cost2", "tcost"}, {"cost2", "permin"}, {"cost2", "xcon"},
      {"Form1", "Text1"}, {"Form1", "Text2"}, {"Form1", "Text3"}};
  const std::pair<const char*, QString> texts[] = {
      {"short", QStringLiteral("0.1125")},
      {"long", QStringLiteral("76.1904761904762").repeated(40)},
      {"empty", QString()}};
  for (const auto& [window, box] : boxes) {
    for (const auto& [kind, text] : texts)
      QTest::addRow("%s, %s", box, kind) << window << box << text;
  }
}

void ScreenReaderTest::runsCoverTheText() {
  QFETCH(QString, window);
  QFETCH(QString, box);
  QFETCH(QString, text);
  const std::unique_ptr<QWidget> shown = windowNamed(window);
  QLineEdit& edit = boxOf(*shown, box);
  edit.setText(text);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
  QVERIFY(accessible && accessible->textInterface());
  const int length = int(text.size());
  QCOMPARE(accessible->textInterface()->characterCount(), length);
  for (const int offset : {0, length / 2, std::max(length - 1, 0)}) {
    int start = -1;
    int end = -1;
    accessible->textInterface()->attributes(offset, &start, &end);
    QCOMPARE(QStringLiteral("run at %1: %2-%3").arg(offset).arg(start).arg(end),
             QStringLiteral("run at %1: 0-%2").arg(offset).arg(length));
  }
}

// The boxes of the table above are all that offers a screen reader a text.
void ScreenReaderTest::everyTextIsABoxInTheTable_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QStringList>("boxes");
  QTest::newRow("cost window") << "cost2" << QStringList{"mins", "tcost", "permin", "xcon"};
  QTest::newRow("download window") << "Form1" << QStringList{"Text1", "Text2", "Text3"};
}

void ScreenReaderTest::everyTextIsABoxInTheTable() {
  QFETCH(QString, window);
  QFETCH(QStringList, boxes);
  const std::unique_ptr<QWidget> shown = windowNamed(window);
  QStringList texts;
  collectTexts(*QAccessible::queryAccessibleInterface(shown.get()), texts);
  texts.sort();
  boxes.sort();
  QCOMPARE(texts, boxes);
}

// Apart from its attribute runs, a box's interface answers as the one Qt makes for a line edit:
// role, states, names, relations, actions, text around every offset, places, and edits.
void ScreenReaderTest::boxAnswersAsQtsOwn_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("echoMode");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<QString>("placeholder");
  QTest::addColumn<int>("cursor");
  QTest::addColumn<int>("selectionStart");  // -1: nothing selected
  QTest::addColumn<int>("selectionLength");
  QTest::addColumn<bool>("digitsOnly");
  QTest::newRow("empty, with a hint")
      << "" << int(QLineEdit::Normal) << false << "cost per minute" << 0 << -1 << 0 << false;
  QTest::newRow("a cost, cursor at its end")
      << "0.1125" << int(QLineEdit::Normal) << false << "" << 6 << -1 << 0 << false;
  QTest::newRow("words, some selected")
      << "cost per minute. Connection cost" << int(QLineEdit::Normal) << false << "" << 0 << 5 << 3
      << false;
  QTest::newRow("all selected, as Tab leaves it")
      << "5.68888888888889" << int(QLineEdit::Normal) << false << "" << 0 << 0 << 16 << false;
  QTest::newRow("read only") << "76.1904761904762" << int(QLineEdit::Normal) << true << "" << 3
                             << -1 << 0 << false;
  QTest::newRow("password") << "secret" << int(QLineEdit::Password) << false << "" << 2 << -1 << 0
                            << false;
  QTest::newRow("nothing echoed") << "secret" << int(QLineEdit::NoEcho) << false << "" << 2 << -1
                                  << 0 << false;
  QTest::newRow("password shown while edited")
      << "secret" << int(QLineEdit::PasswordEchoOnEdit) << false << "" << 2 << -1 << 0 << false;
  QTest::newRow("digits only") << "123" << int(QLineEdit::Normal) << false << "" << 1 << -1 << 0
                               << true;
}

void ScreenReaderTest::boxAnswersAsQtsOwn() {
  QFETCH(QString, text);
  QFETCH(int, echoMode);
  QFETCH(bool, readOnly);
  QFETCH(QString, placeholder);
  QFETCH(int, cursor);
  QFETCH(int, selectionStart);
  QFETCH(int, selectionLength);
  QFETCH(bool, digitsOnly);
  LabelledBox ours;
  QIntValidator digits;
  for (QLineEdit* box : {qtsOwn->box, ours.box}) {
    box->setValidator(digitsOnly ? &digits : nullptr);
    box->setEchoMode(QLineEdit::EchoMode(echoMode));
    box->setReadOnly(readOnly);
    box->setPlaceholderText(placeholder);
    box->setText(text);
    box->setCursorPosition(cursor);
    if (selectionStart >= 0) box->setSelection(selectionStart, selectionLength);
  }
  QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(qtsOwn->box);
  QAccessibleInterface* mended = QAccessible::queryAccessibleInterface(ours.box);
  QVERIFY(qts && mended);
  QCOMPARE(answers(*mended, *ours.box), answers(*qts, *qtsOwn->box));
  QCOMPARE(afterEdits(*mended, *ours.box), afterEdits(*qts, *qtsOwn->box));
  qtsOwn->box->setValidator(nullptr);
}

// A screen reader asks what word or sentence the cursor stands on, at the end of the text too
// after Ctrl+End, and any client may ask at any offset, -1 for the end included: Qt's own interface
// never answers a word or a sentence at the end, and the program would hang (ctest's timeout then
// fails the test). Outside the text, no item lies anywhere, as Qt answers.
void ScreenReaderTest::everyOffsetAnswers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("boundary");
  QTest::addColumn<QString>("answer");
  struct AtTheEnd {
    QString text;
    QAccessible::TextBoundaryType boundary;
    QString answer;
  };
  const AtTheEnd atTheEnd[] = {
      {"0.1125", QAccessible::CharBoundary, "'' -1--1"},
      {"0.1125", QAccessible::WordBoundary, "'' 6-6"},
      {"0.1125", QAccessible::SentenceBoundary, "'' 6-6"},
      {"0.1125", QAccessible::ParagraphBoundary, "'0.1125' 0-6"},
      {"0.1125", QAccessible::LineBoundary, "'0.1125' 0-6"},
      {"0.1125", QAccessible::NoBoundary, "'0.1125' 0-6"},
      {"90 mins", QAccessible::WordBoundary, "'' 7-7"},
      {"1.", QAccessible::SentenceBoundary, "'' 2-2"},
      {"", QAccessible::WordBoundary, "'' -1--1"},
      {"", QAccessible::SentenceBoundary, "'' -1--1"},
  };
  const QString nothing = QStringLiteral("'' -1--1");
  for (const auto& [text, boundary, answer] : atTheEnd) {
    const int end = int(text.size());
    const std::pair<const char*, int> offsets[] = {
        {"its end", end},
        {"the cursor, at the end", -2},
        {"-1, the end", -1},
        {"past the end", end + 1},
        {"-3", -3},
        {"the largest offset", std::numeric_limits<int>::max()},
        {"the smallest offset", std::numeric_limits<int>::min()}};
    for (const auto& [where, offset] : offsets) {
      QTest::addRow("'%s', %s at %s", qPrintable(text), qPrintable(boundaryName(boundary)), where)
          << text << offset << int(boundary) << (offset < -2 || offset > end ? nothing : answer);
    }
  }
}

void ScreenReaderTest::everyOffsetAnswers() {
  QFETCH(QString, text);
  QFETCH(int, offset);
  QFETCH(int, boundary);
  QFETCH(QString, answer);
  LabelledBox ours;
  ours.box->setText(text);
  QAccessibleTextInterface* accessible =
      QAccessible::queryAccessibleInterface(ours.box)->textInterface();
  QVERIFY(accessible);
  int start = 0;
  int end = 0;
  const QString item =
      accessible->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end);
  QCOMPARE(QStringLiteral("'%1' %2-%3").arg(item).arg(start).arg(end), answer);
}

// A window marked as one is a frame named by its title, described by its description, whose
// picture is left out, from its children and from what lies under the pointer.
void ScreenReaderTest::windowsAreNamedFrames_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("picture");
  QTest::newRow("cost window") << "cost2"
                               << "Image2";
  QTest::newRow("download window") << "Form1"
                                   << "Image1";
}

void ScreenReaderTest::windowsAreNamedFrames() {
  QFETCH(QString, window);
  QFETCH(QString, picture);
  const std::unique_ptr<QWidget> shown = windowNamed(window);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown.get());
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::Window);
  QCOMPARE(accessible->text(QAccessible::Name), shown->windowTitle());
  QCOMPARE(accessible->text(QAccessible::Description), shown->accessibleDescription());
  auto* image = shown->findChild<QWidget*>(picture);
  QVERIFY(image);
  for (int i = 0; i < accessible->childCount(); ++i)
    QVERIFY(accessible->child(i)->object() != image);

  // A screen reader's pointer review asks what lies at a point of the screen: the control shown
  // there, and where only the picture lies, nothing.
  shown->show();
  QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
  QStringList wrong;
  int pictureAlone = 0;
  for (int y = 0; y < shown->height(); y += 3) {
    for (int x = 0; x < shown->width(); x += 3) {
      QWidget* control = shown->childAt(x, y);
      while (control && control->parentWidget() != shown.get()) control = control->parentWidget();
      if (control == image) ++pictureAlone;
      const QString there = control && control != image ? control->objectName() : QString();
      const QPoint point = shown->mapToGlobal(QPoint(x, y));
      QAccessibleInterface* hit = accessible->childAt(point.x(), point.y());
      const QString answered = hit ? hit->object()->objectName() : QString();
      if (answered != there)
        wrong << QStringLiteral("%1,%2: '%3', not '%4'").arg(x).arg(y).arg(answered, there);
    }
  }
  QVERIFY(pictureAlone > 0);
  QVERIFY2(wrong.isEmpty(),
           qPrintable(
               QStringLiteral("%1 points wrong, first %2").arg(wrong.size()).arg(wrong.value(0))));
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screen_reader.moc"
