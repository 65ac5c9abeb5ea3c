/*
 * Checks four text functions, leadingNumber, strictNumber, numberText and integerText, against
 * tables of inputs and the results expected of them. The _data methods fill the tables, and the
 * test method of the same name then runs once per row, fetching its columns by name. The two
 * readers share many inputs on purpose: where the lenient one stops at a stray character and keeps
 * what it has, the strict one refuses the whole text. The last two tests use no table: one loops
 * over a range of integers, the other switches the C locale of the whole process and puts it back.
 */
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "numeric_text.h"

namespace {
const double infinity = std::numeric_limits<double>::infinity();
// Far above the largest double, about 1.8E+308, so reading it must overflow.
const std::string fourHundredDigits(400, '9');
// This is 1E-401, far below the smallest subnormal of about 4.9E-324, so zero is the nearest
// double.
const std::string tinyFraction = "0." + std::string(400, '0') + "1";
}  // namespace

// Qt Test finds the private slots by name, so a test and its _data method must be renamed
// together.
class NumericTextTest : public QObject {
  Q_OBJECT

private slots:
  void leadingNumberReads_data();
  void leadingNumberReads();
  void strictNumberReads_data();
  void strictNumberReads();
  void numberTextWrites_data();
  void numberTextWrites();
  void integerTextRoundTripsEverySixteenBitInteger();
  void commaLocaleChangesNothing();
};

void NumericTextTest::leadingNumberReads_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<double>("expected");

  QTest::newRow("empty") << QByteArray("") << 0.0;
  QTest::newRow("word") << QByteArray("abc") << 0.0;
  QTest::newRow("number then word") << QByteArray("90 mins") << 90.0;
  // Blanks are dropped even inside a number, so the digits join to 12 and do not stop at 1.
  QTest::newRow("blanks between digits") << QByteArray(" 1 2") << 12.0;
  QTest::newRow("tabs and line feeds skipped") << QByteArray("\t1\n2\t.5") << 12.5;
  QTest::newRow("negative") << QByteArray("-10") << -10.0;
  QTest::newRow("plus sign") << QByteArray("+7") << 7.0;
  QTest::newRow("blank after sign") << QByteArray("- 3") << -3.0;
  QTest::newRow("point first") << QByteArray(".5") << 0.5;
  QTest::newRow("point last") << QByteArray("5.") << 5.0;
  QTest::newRow("comma stops") << QByteArray("1,5") << 1.0;
  QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
  // Only one sign is taken; the second ends the reading before any digit, which leaves 0.
  QTest::newRow("second sign stops") << QByteArray("-+1") << 0.0;
  QTest::newRow("sign alone") << QByteArray("-") << 0.0;
  QTest::newRow("point alone") << QByteArray(".") << 0.0;
  // The bytes are the pound sign in UTF-8. The literal is split because a hex escape takes every
  // hex digit after it, and would swallow the 5.
  QTest::newRow("pound sign stops") << QByteArray(
                                           "\xc2\xa3"
                                           "5")
                                    << 0.0;
  QTest::newRow("carriage return stops") << QByteArray("1\r2") << 1.0;
  // The length 3 is needed because QByteArray would otherwise end at the NUL; the split keeps the
  // 2 out of the octal escape.
  QTest::newRow("NUL stops") << QByteArray(
                                    "4\0"
                                    "2",
                                    3)
                             << 4.0;
  // Exponents and radix prefixes are not part of a number here.
  QTest::newRow("exponent ignored") << QByteArray("1e3") << 1.0;
  // The 0 is read and the x stops the reading, so the result is 0 and not 26.
  QTest::newRow("hex prefix ignored") << QByteArray("0x1A") << 0.0;
  QTest::newRow("basic hex prefix ignored") << QByteArray("&H10") << 0.0;
  QTest::newRow("nearest double") << QByteArray("0.1") << 0.1;
  // The text lies just under the midpoint between 0.3 and the next double up. Shortened first to
  // 0.3000000000000000167 it would lie above it and round the wrong way.
  QTest::newRow("long fraction rounds once") << QByteArray("0.30000000000000001665") << 0.3;
  // Overflow: the lenient reading gives an infinity, which the rules refuse.
  QTest::newRow("400 digits") << QByteArray::fromStdString(fourHundredDigits) << infinity;
  QTest::newRow("-400 digits") << QByteArray::fromStdString("-" + fourHundredDigits) << -infinity;
  // Underflow reads as zero, as the nearest double.
  QTest::newRow("tiny fraction") << QByteArray::fromStdString(tinyFraction) << 0.0;
}

void NumericTextTest::leadingNumberReads() {
  QFETCH(QByteArray, text);
  QFETCH(double, expected);
  // The size goes along so that the bytes after a NUL reach the function. QCOMPARE allows doubles
  // a small relative difference, which is nothing at zero: an expected 0.0 is met only by a zero.
  QCOMPARE(leadingNumber(std::string_view(text.constData(), text.size())), expected);
}

void NumericTextTest::strictNumberReads_data() {
  QTest::addColumn<QByteArray>("text");
  // When this is false the expected column is only a filler and is not compared.
  QTest::addColumn<bool>("reads");
  QTest::addColumn<double>("expected");

  QTest::newRow("decimal") << QByteArray("0.05") << true << 0.05;
  QTest::newRow("blanks around") << QByteArray(" 0.10 ") << true << 0.1;
  QTest::newRow("whole") << QByteArray("12") << true << 12.0;
  // Digits may be missing on one side of the point, as here and in the next row, but not on both.
  QTest::newRow("signs") << QByteArray("-.5") << true << -0.5;
  QTest::newRow("plus") << QByteArray("+2.") << true << 2.0;
  QTest::newRow("tiny fraction is zero") << QByteArray::fromStdString(tinyFraction) << true << 0.0;
  // Malformed:
  QTest::newRow("empty") << QByteArray("") << false << 0.0;
  QTest::newRow("blank") << QByteArray("   ") << false << 0.0;
  QTest::newRow("words") << QByteArray("cost per minute") << false << 0.0;
  QTest::newRow("letter behind") << QByteArray("0.05p") << false << 0.0;
  // Blanks may surround a number but not divide it; the lenient reading makes 12 of this.
  QTest::newRow("second number") << QByteArray("1 2") << false << 0.0;
  QTest::newRow("two points") << QByteArray("1.2.3") << false << 0.0;
  QTest::newRow("comma") << QByteArray("1,5") << false << 0.0;
  QTest::newRow("sign alone") << QByteArray("-") << false << 0.0;
  QTest::newRow("point alone") << QByteArray(".") << false << 0.0;
  QTest::newRow("exponent") << QByteArray("1e3") << false << 0.0;
  QTest::newRow("hex") << QByteArray("0x10") << false << 0.0;
  QTest::newRow("pound sign") << QByteArray(
                                     "\xc2\xa3"
                                     "5")
                              << false << 0.0;
  QTest::newRow("NUL inside") << QByteArray(
                                     "4\0"
                                     "2",
                                     3)
                              << false << 0.0;
  // Blanks are spaces; tabs and line feeds, which the lenient reading skips, are refused.
  QTest::newRow("tab before") << QByteArray("\t0.05") << false << 0.0;
  QTest::newRow("tab after") << QByteArray("12\t") << false << 0.0;
  QTest::newRow("line feed before") << QByteArray("\n5") << false << 0.0;
  QTest::newRow("line feed after") << QByteArray("5\n") << false << 0.0;
  // Overflow: a number all the same, as far off as the doubles go; the rules refuse it.
  QTest::newRow("400 digits") << QByteArray::fromStdString(fourHundredDigits) << true << infinity;
  QTest::newRow("-400 digits") << QByteArray::fromStdString(" -" + fourHundredDigits + " ") << true
                               << -infinity;
}

void NumericTextTest::strictNumberReads() {
  QFETCH(QByteArray, text);
  QFETCH(bool, reads);
  QFETCH(double, expected);
  const std::optional<double> value = strictNumber(std::string_view(text.constData(), text.size()));
  QCOMPARE(value.has_value(), reads);
  // A failed QCOMPARE returns from the method, so value holds a number whenever this line reads
  // it.
  if (reads) QCOMPARE(*value, expected);
}

void NumericTextTest::numberTextWrites_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("expected");

  // In doubles the sum is 0.15000000000000002; fifteen significant digits drop the tail.
  QTest::newRow("cost a little above 0.15") << 10 * 0.01 + 0.05 << "0.15";
  QTest::newRow("cost kept to all its digits") << 10 * 0.0075 + 0.0375 << "0.1125";
  QTest::newRow("fifteen digits") << 1 * 1024.0 / 3 / 60 << "5.68888888888889";
  QTest::newRow("tenths") << 5600 / 1000.0 << "5.6";
  QTest::newRow("whole has no point") << 250 / 10.0 << "25";
  QTest::newRow("thousandth") << 1 / 1000.0 << "0.001";
  QTest::newRow("negative below one") << -10 * 0.01 + 0.05 << "-0.05";
  QTest::newRow("zero") << 0.0 << "0";
  QTest::newRow("negative zero") << -0.0 << "0";
  // The sum comes to 2.4499999999999997, which cutting off digits instead of rounding would show
  // as 2.44999999999999.
  QTest::newRow("a little below 2.45") << 60 * 0.04 + 0.05 << "2.45";
  QTest::newRow("rounding carries") << 0.99999999999999999 << "1";
  QTest::newRow("largest plain") << 999999999999999.0 << "999999999999999";
  // Fifteen digits cannot hold the .9, so the value rounds up to 1E+15, and the form is chosen by
  // the rounded value.
  QTest::newRow("rounds up to exponent form") << 999999999999999.9 << "1E+15";
  QTest::newRow("smallest plain") << 0.00001 << "0.00001";
  // The exponent has at least two digits, hence E-06, and three where needed, as in E+308.
  QTest::newRow("exponent form small") << 0.0000012345 << "1.2345E-06";
  QTest::newRow("exponent form large") << -1.5e20 << "-1.5E+20";
  QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.79769313486232E+308";
  QTest::newRow("smallest subnormal")
      << std::numeric_limits<double>::denorm_min() << "4.94065645841247E-324";
  // The rules never pass these; they must still never show.
  QTest::newRow("infinity") << infinity << "";
  QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "";
}

void NumericTextTest::numberTextWrites() {
  QFETCH(double, value);
  QFETCH(QString, expected);
  QCOMPARE(QString::fromStdString(numberText(value)), expected);
}

void NumericTextTest::integerTextRoundTripsEverySixteenBitInteger() {
  QCOMPARE(QString::fromStdString(integerText(0)), QString("0"));
  QCOMPARE(QString::fromStdString(integerText(250)), QString("250"));
  QCOMPARE(QString::fromStdString(integerText(-32768)), QString("-32768"));
  // The counter is an int because a sixteen-bit one could never pass its own maximum, and the loop
  // would not end.
  for (int i = std::numeric_limits<std::int16_t>::min();
       i <= std::numeric_limits<std::int16_t>::max(); ++i) {
    const std::string text = integerText(static_cast<std::int16_t>(i));
    // Doubles hold these integers exactly, so a plain comparison is right.
    if (leadingNumber(text) != i) QFAIL(qPrintable(QString("%1 read back wrongly").arg(i)));
  }
}

void NumericTextTest::commaLocaleChangesNothing() {
  // German as glibc names it, and as the Windows C runtime does.
  const char* german = nullptr;
  // setlocale returns null for a locale that is not installed and changes nothing, so the first
  // name that works is kept.
  for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"})
    if (!german) german = std::setlocale(LC_ALL, name);
  QVERIFY2(german, "tools/install-deps.sh generates the de_DE.UTF-8 locale");
  // Makes sure the comma is really in force, without which the rest would prove nothing.
  QCOMPARE(*std::localeconv()->decimal_point, ',');
  const double leading = leadingNumber("1.5");
  const std::optional<double> strict = strictNumber("2.25");
  const std::string written = numberText(0.1125);
  // The locale is reset before the results are compared, because a failing QCOMPARE returns at
  // once and would leave the comma in force.
  std::setlocale(LC_ALL, "C");
  QCOMPARE(leading, 1.5);
  // A refused text turns into 0 here and fails the comparison, where reading an empty optional
  // would be undefined.
  QCOMPARE(strict.value_or(0), 2.25);
  QCOMPARE(QString::fromStdString(written), QString("0.1125"));
}

QTEST_APPLESS_MAIN(NumericTextTest)
#include "tst_numeric_text.moc"
