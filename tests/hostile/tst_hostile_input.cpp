#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "app_shell.h"
#include "program_look.h"
#include "window_design.h"

// Texts no one should type, pasted into the boxes the rules read: a mebibyte of them, numbers
// beyond the doubles, characters from outside the basic set. Each gets the answer an ordinary
// text would get, a result or the failure feedback, and never a crash, a hang, or a result box
// showing "inf", "nan" or "-0".

namespace {

constexpr int mebibyte = 1 << 20;

QString digits(int length) {
  QString text(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i) text[i] = QChar(u'1' + i % 9);
  return text;
}

// A point, zeros, then 1: a number far below the smallest double, which reads as 0.
QString tinyNumber(int length) { return "0." + QString(length - 3, u'0') + u'1'; }

const QString arabicIndicDigits = QStringLiteral("\u0661\u0662");  // "12" in Arabic script
const QString hebrewWord = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
const QChar rightToLeftMark(0x200F);
const QChar nul(0);
const QChar loneSurrogate(0xD800);

bool isDownloadBox(const QString& name) { return name.startsWith(QLatin1String("Text")); }

}  // namespace

class HostileInputTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void boxesKeepAMebibyte_data();
  void boxesKeepAMebibyte();
  void hostileTextGetsAnAnswer_data();
  void hostileTextGetsAnAnswer();

private:
  QWidget* control(const QString& name) const;
  void paste(const QString& box, const QString& text);
  void calculate(bool download);
  QString result(bool download) const;

  std::unique_ptr<AppShell> shell_;
};

void HostileInputTest::initTestCase() {
  applyProgramLook(*qApp);
  qApp->setQuitOnLastWindowClosed(false);
}

void HostileInputTest::init() {
  shell_ = std::make_unique<AppShell>();
  shell_->start();
  QTest::mouseClick(control("Command2"), Qt::LeftButton);
  QVERIFY(shell_->downloadWindow());
}

void HostileInputTest::cleanup() {
  // Closing both windows ends the program, as a user would; the shell then goes with nothing
  // loaded.
  if (DownloadWindow* window = shell_->downloadWindow()) window->close();
  if (CostWindow* window = shell_->costWindow()) window->close();
  QVERIFY(shell_->hasEnded());
  shell_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The download window's boxes are Text1, Text2, Text3 and its buttons Command1 and Command2; a
// name with "download:" in front is looked up there, every other name in the cost window.
QWidget* HostileInputTest::control(const QString& name) const {
  QWidget* window = shell_->costWindow();
  QString local = name;
  if (isDownloadBox(name) || name.startsWith(QLatin1String("download:"))) {
    window = shell_->downloadWindow();
    local.remove(QStringLiteral("download:"));
  }
  QWidget* found = window ? window->findChild<QWidget*>(local) : nullptr;
  if (!found) qFatal("no control %s", qPrintable(name));
  return found;
}

// As a paste over all of the box's text.
void HostileInputTest::paste(const QString& box, const QString& text) {
  QLineEdit* edit = lineEditOf(control(box));
  edit->selectAll();
  edit->insert(text);
}

void HostileInputTest::calculate(bool download) {
  if (download)
    QTest::mouseClick(control("download:Command1"), Qt::LeftButton);
  else
    QTest::keyClick(control("mins"), Qt::Key_Return);
}

QString HostileInputTest::result(bool download) const {
  return lineEditOf(control(download ? "Text3" : "tcost"))->text();
}

void HostileInputTest::boxesKeepAMebibyte_data() {
  QTest::addColumn<QString>("box");
  for (const char* box : {"mins", "tcost", "permin", "xcon", "Text1", "Text2", "Text3"})
    QTest::newRow(box) << box;
}

// QLineEdit keeps 32767 characters unless told otherwise; none of our boxes may cut a text.
void HostileInputTest::boxesKeepAMebibyte() {
  QFETCH(QString, box);
  const QString text = digits(mebibyte);
  paste(box, text);
  QCOMPARE(lineEditOf(control(box))->text().size(), mebibyte);
  QVERIFY(lineEditOf(control(box))->text() == text);
}

void HostileInputTest::hostileTextGetsAnAnswer_data() {
  QTest::addColumn<QStringList>("setting");  // option buttons clicked and "box=text" pasted first
  QTest::addColumn<QString>("box");          // where the hostile text is pasted
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("answer");  // the result box's text then; "kept": the earlier one
  QTest::addColumn<QString>("marked");  // the boxes marked as unusable, if any, comma-separated

  // Before the hostile text: 30 minutes at the weekend rate with both discounts ("0.2625"), or
  // at the custom rate 0.02 and connection 0.10 ("0.7"); size 1, speed 3 ("5.68888888888889").
  const QStringList weekend;
  const QStringList custom{"custom"};
  const QStringList download;

  // The minutes are read leniently: blanks are skipped, reading stops at the first character
  // that cannot go on a number, and a number beyond the doubles is an overflow, not a typo.
  QTest::newRow("mins: a mebibyte of digits") << weekend << "mins" << digits(mebibyte) << "kept"
                                              << "mins";
  QTest::newRow("mins: digits, then letters")
      << weekend << "mins" << digits(mebibyte / 2) + QString(mebibyte / 2, u'x') << "kept"
      << "mins";
  QTest::newRow("mins: a mebibyte of blanks: no minutes")
      << weekend << "mins" << QString(mebibyte, u' ') << "0.0375"
      << "";
  QTest::newRow("mins: blanks, then 10") << weekend << "mins" << QString(mebibyte, u' ') + "10"
                                         << "0.1125"
                                         << "";
  QTest::newRow("mins: a mebibyte-long fraction next to nothing")
      << weekend << "mins" << tinyNumber(mebibyte) << "0.0375"
      << "";
  QTest::newRow("mins: a 400-digit number") << weekend << "mins" << QString(400, u'9') << "kept"
                                            << "mins";
  QTest::newRow("mins: 12, pound sign, 3")
      << weekend << "mins" << QStringLiteral("12\u00a33") << "0.1275"
      << "";
  QTest::newRow("mins: a pound sign first")
      << weekend << "mins" << QStringLiteral("\u00a312") << "0.0375"
      << "";
  QTest::newRow("mins: 1, an accented letter, 5")
      << weekend << "mins" << QStringLiteral("1\u00e95") << "0.045"
      << "";
  QTest::newRow("mins: 12, then Hebrew") << weekend << "mins"
                                         << "12" + hebrewWord << "0.1275"
                                         << "";
  QTest::newRow("mins: Arabic-Indic digits are no digits")
      << weekend << "mins" << arabicIndicDigits << "0.0375"
      << "";
  QTest::newRow("mins: a right-to-left mark before 12")
      << weekend << "mins" << rightToLeftMark + QStringLiteral("12") << "0.0375"
      << "";
  QTest::newRow("mins: 12, NUL, 3") << weekend << "mins"
                                    << "12" + QString(nul) + "3"
                                    << "0.1275"
                                    << "";
  QTest::newRow("mins: 12, a lone surrogate, 3") << weekend << "mins"
                                                 << "12" + QString(loneSurrogate) + "3"
                                                 << "0.1275"
                                                 << "";
  QTest::newRow("mins: 1, a no-break space, 2")
      << weekend << "mins" << QStringLiteral("1\u00a02") << "0.045"
      << "";
  QTest::newRow("mins: minus zero") << weekend << "mins"
                                    << "-0"
                                    << "0.0375"
                                    << "";

  // The custom texts are read strictly: anything but one number, with blanks around it, fails.
  for (const char* box : {"permin", "xcon"}) {
    const QString name = box;
    QTest::newRow(qPrintable(name + ": a mebibyte of digits"))
        << custom << name << digits(mebibyte) << "kept" << name;
    QTest::newRow(qPrintable(name + ": digits, then letters"))
        << custom << name << digits(mebibyte / 2) + QString(mebibyte / 2, u'x') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a mebibyte of blanks"))
        << custom << name << QString(mebibyte, u' ') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a 400-digit number"))
        << custom << name << QString(400, u'9') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a pound sign after the number"))
        << custom << name << QStringLiteral("0.05\u00a3") << "kept" << name;
    QTest::newRow(qPrintable(name + ": Arabic-Indic digits"))
        << custom << name << arabicIndicDigits << "kept" << name;
    QTest::newRow(qPrintable(name + ": a right-to-left mark after the number"))
        << custom << name << QStringLiteral("0.05") + rightToLeftMark << "kept" << name;
    QTest::newRow(qPrintable(name + ": a NUL after the number"))
        << custom << name << QStringLiteral("0.05") + nul << "kept" << name;
    QTest::newRow(qPrintable(name + ": a lone surrogate inside the number"))
        << custom << name << QStringLiteral("0.0") + loneSurrogate + "5"
        << "kept" << name;
  }
  QTest::newRow("permin: a no-break space is no blank")
      << custom << "permin" << QStringLiteral("0.05\u00a0") << "kept"
      << "permin";
  QTest::newRow("permin: blanks around a rate")
      << custom << "permin" << QString(mebibyte / 2, u' ') + "0.05" + QString(mebibyte / 2, u' ')
      << "1.6"
      << "";
  QTest::newRow("permin: a mebibyte-long rate next to nothing")
      << custom << "permin" << tinyNumber(mebibyte) << "0.1"
      << "";
  QTest::newRow("xcon: a mebibyte-long connection charge next to nothing")
      << custom << "xcon" << tinyNumber(mebibyte) << "0.6"
      << "";
  QTest::newRow("xcon: minus zero after a negative zero cost")
      << QStringList{"custom", "mins=-1", "permin=0"} << "xcon"
      << "-0"
      << "0"
      << "";
  QTest::newRow("permin: a negative rate next to nothing, minus zero connection")
      << QStringList{"custom", "mins=1", "xcon=-0"} << "permin"
      << "-" + tinyNumber(mebibyte) << "0"
      << "";

  // The size and the speed are read strictly too, the size first.
  for (const char* box : {"Text1", "Text2"}) {
    const QString name = box;
    QTest::newRow(qPrintable(name + ": a mebibyte of digits"))
        << download << name << digits(mebibyte) << "kept" << name;
    QTest::newRow(qPrintable(name + ": digits, then letters"))
        << download << name << digits(mebibyte / 2) + QString(mebibyte / 2, u'x') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a mebibyte of blanks"))
        << download << name << QString(mebibyte, u' ') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a 400-digit number"))
        << download << name << QString(400, u'9') << "kept" << name;
    QTest::newRow(qPrintable(name + ": a mebibyte-long number next to nothing"))
        << download << name << tinyNumber(mebibyte) << "0"
        << "";
    QTest::newRow(qPrintable(name + ": a pound sign"))
        << download << name << QStringLiteral("\u00a31") << "kept" << name;
    QTest::newRow(qPrintable(name + ": an accented letter"))
        << download << name << QStringLiteral("1\u00e9") << "kept" << name;
    QTest::newRow(qPrintable(name + ": Hebrew"))
        << download << name << hebrewWord << "kept" << name;
    QTest::newRow(qPrintable(name + ": a NUL"))
        << download << name << "1" + QString(nul) << "kept" << name;
    QTest::newRow(qPrintable(name + ": a lone surrogate"))
        << download << name << QString(loneSurrogate) + "1"
        << "kept" << name;
  }
  QTest::newRow("Text1: a 300-digit size: a time in exponent form")
      << download << "Text1"
      << "1" + QString(299, u'0') << "5.68888888888889E+299"
      << "";
  QTest::newRow("Text1: a size beyond the doubles once in kilobytes")
      << download << "Text1"
      << "1" + QString(308, u'0') << "kept"
      << "Text1";
  QTest::newRow("Text2: a speed so small the time overflows")
      << download << "Text2" << tinyNumber(324) << "kept"
      << "Text1,Text2";
  QTest::newRow("Text1: a negative size next to nothing") << download << "Text1"
                                                          << "-" + tinyNumber(mebibyte) << "0"
                                                          << "";
}

void HostileInputTest::hostileTextGetsAnAnswer() {
  QFETCH(QStringList, setting);
  QFETCH(QString, box);
  QFETCH(QString, text);
  QFETCH(QString, answer);
  QFETCH(QString, marked);

  const bool download = isDownloadBox(box);
  const QStringList ordinary = download ? QStringList{"Text1=1", "Text2=3"}
                                        : QStringList{"mins=30", "permin=0.02", "xcon=0.10"};
  for (const QString& step : ordinary + setting) {
    if (const qsizetype equals = step.indexOf(u'='); equals > 0)
      paste(step.left(equals), step.mid(equals + 1));
    else
      QTest::mouseClick(control(step), Qt::LeftButton);
  }
  calculate(download);
  const QString earlier = result(download);
  QVERIFY(!earlier.isEmpty());

  paste(box, text);
  QVERIFY2(lineEditOf(control(box))->text() == text, "the box holds the text as pasted");
  calculate(download);

  QCOMPARE(result(download), answer == "kept" ? earlier : answer);
  const QStringList markedBoxes = marked.split(u',', Qt::SkipEmptyParts);
  for (const QString input : {"mins", "permin", "xcon", "Text1", "Text2"})
    QVERIFY2(isMarked(*control(input)) == markedBoxes.contains(input), qPrintable(input));
  static const QRegularExpression notAResult(QStringLiteral("inf|nan|^-0(\\.0*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  for (const char* resultBox : {"tcost", "Text3"})
    QVERIFY2(!lineEditOf(control(resultBox))->text().contains(notAResult), resultBox);
  QVERIFY(!shell_->hasEnded());
}

QTEST_MAIN(HostileInputTest)
#include "tst_hostile_input.moc"
