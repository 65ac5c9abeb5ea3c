/*
 * Table-driven tests of downloadMinutes and of the two functions that turn bar positions into
 * texts. The rows fix the arithmetic as size * 1024 / speed / 60, taken in that order, with
 * results written to 15 significant digits. Successes and failures have separate tables, because
 * the outcome is a variant and each test first verifies which alternative it holds. The failure
 * rows also fix which inputs are blamed and that the size is read before the speed.
 */
#include <QtTest>

#include <string>
#include <variant>

#include "download_time.h"

// Lets a DownloadFailure be stored in a test table column and fetched back with QFETCH.
Q_DECLARE_METATYPE(DownloadFailure)

namespace {
// Callers name just the flags they expect to be blamed, as in {.size = true}; the others keep
// their defaults.
DownloadFailure notANumber(DownloadInputs inputs) { return {FailureReason::notANumber, inputs}; }
DownloadFailure tooLarge(DownloadInputs inputs) { return {FailureReason::tooLarge, inputs}; }
// 400 nines, well past the largest double of about 1.8E+308.
const QString beyondDoubles(400, '9');
}  // namespace

// QCOMPARE uses this to describe both failures when they differ. Qt Test releases the result with
// delete[], so it has to come from new[], as qstrdup's does.
char* toString(const DownloadFailure& failure) {
  const QString text =
      QStringLiteral("%1 in size %2, speed %3")
          .arg(failure.reason == FailureReason::tooLarge ? "too large" : "not a number")
          .arg(failure.inputs.size)
          .arg(failure.inputs.speed);
  return qstrdup(qPrintable(text));
}

// Qt Test runs the private slots and pairs them by name: a slot ending in _data fills the table
// for the slot without that ending. Rename both together, or the test loses its rows.
class DownloadTimeTest : public QObject {
  Q_OBJECT

private slots:
  void downloadMinutesWritesTheTime_data();
  void downloadMinutesWritesTheTime();
  void downloadMinutesFails_data();
  void downloadMinutesFails();
  void positionsBecomeTexts_data();
  void positionsBecomeTexts();
};

void DownloadTimeTest::downloadMinutesWritesTheTime_data() {
  QTest::addColumn<QString>("size");
  QTest::addColumn<QString>("speed");
  QTest::addColumn<QString>("expected");

  // 1 * 1024 / 3 / 60 = 5.6888..., rounded at the fifteenth digit.
  QTest::newRow("fifteen digits") << "1"
                                  << "3"
                                  << "5.68888888888889";
  QTest::newRow("both bars at their right ends") << "25"
                                                 << "5.6"
                                                 << "76.1904761904762";
  QTest::newRow("bar steps") << "1.5"
                             << "2.88"
                             << "8.88888888888889";
  QTest::newRow("below one") << "0.1"
                             << "5.6"
                             << "0.304761904761905";
  // 3.75 * 1024 = 3840, then / 4 = 960 and / 60 = 16, written without a decimal point.
  QTest::newRow("whole result") << "3.75"
                                << "4"
                                << "16";
  QTest::newRow("slow") << "25"
                        << "0.001"
                        << "426666.666666667";
  // Zero over zero must come out as "0", not as NaN or a failure.
  QTest::newRow("start-up texts") << "0"
                                  << "0"
                                  << "0";
  QTest::newRow("zero size") << "0"
                             << "3"
                             << "0";
  QTest::newRow("zero speed") << "1"
                              << "0"
                              << "0";
  QTest::newRow("negative size") << "-2"
                                 << "3"
                                 << "0";
  QTest::newRow("negative speed") << "2"
                                  << "-3"
                                  << "0";
  // Blanks on either side are accepted by the strict reading; compare the tab among the failures.
  QTest::newRow("blanks around") << " 1 "
                                 << " 3"
                                 << "5.68888888888889";
  // Divided in order, not by speed * 60: the product overflows, the steps do not.
  QTest::newRow("huge speed") << "1"
                              << "1" + QString(307, '0') << "1.70666666666667E-306";
  // Nothing is divided when either number is not above zero, however large the other.
  QTest::newRow("size beyond doubles, zero speed") << beyondDoubles << "0"
                                                   << "0";
}

void DownloadTimeTest::downloadMinutesWritesTheTime() {
  QFETCH(QString, size);
  QFETCH(QString, speed);
  QFETCH(QString, expected);
  // Kept in a named variable because get_if returns a pointer into it.
  const DownloadOutcome outcome = downloadMinutes(size.toStdString(), speed.toStdString());
  const auto* text = std::get_if<std::string>(&outcome);
  // QVERIFY leaves the function on failure, so a null pointer is not dereferenced on the next
  // line.
  QVERIFY(text);
  QCOMPARE(QString::fromStdString(*text), expected);
}

void DownloadTimeTest::downloadMinutesFails_data() {
  QTest::addColumn<QString>("size");
  QTest::addColumn<QString>("speed");
  QTest::addColumn<DownloadFailure>("failure");

  // An empty text is a failure here, not a zero that would give "0".
  QTest::newRow("empty size") << ""
                              << "3" << notANumber({.size = true});
  QTest::newRow("word speed") << "1"
                              << "abc" << notANumber({.speed = true});
  // Both texts are read before the check for zero, so a size of 0 does not hide an unreadable
  // speed.
  QTest::newRow("word speed, zero size") << "0"
                                         << "abc" << notANumber({.speed = true});
  QTest::newRow("size read first") << "abc"
                                   << "abc" << notANumber({.size = true});
  QTest::newRow("a tab before the speed is not a blank") << "1"
                                                         << "\t1" << notANumber({.speed = true});
  // Overflow, step by step:
  QTest::newRow("size beyond doubles") << beyondDoubles << "3" << tooLarge({.size = true});
  // Dividing by an infinite speed would quietly give 0; the row demands a failure that blames the
  // speed instead.
  QTest::newRow("speed beyond doubles") << "1" << beyondDoubles << tooLarge({.speed = true});
  QTest::newRow("both beyond doubles")
      << beyondDoubles << beyondDoubles << tooLarge({.size = true, .speed = true});
  // 1E+306 * 1024 passes the largest double, although dividing by 1000 and 60 would bring it back
  // to about 1.7E+304. Only the size is blamed, since the speed has no part in that step.
  QTest::newRow("size times 1024 overflows where the quotient would fit")
      << "1" + QString(306, '0') << "1000" << tooLarge({.size = true});
  // Both numbers are finite and 1000 * 1024 fits, but dividing by 1E-311 overflows. That step uses
  // both numbers, so both are blamed.
  QTest::newRow("tiny speed") << "1000"
                              << "0." + QString(310, '0') + "1"
                              << tooLarge({.size = true, .speed = true});
}

void DownloadTimeTest::downloadMinutesFails() {
  QFETCH(QString, size);
  QFETCH(QString, speed);
  QFETCH(DownloadFailure, failure);
  const DownloadOutcome outcome = downloadMinutes(size.toStdString(), speed.toStdString());
  const auto* failed = std::get_if<DownloadFailure>(&outcome);
  QVERIFY(failed);
  // Compares the reason and the blamed inputs together, so blaming an extra input fails the row as
  // well.
  QCOMPARE(*failed, failure);
}

// Size positions count tenths and speed positions count thousandths: 15 becomes "1.5" and 1234
// becomes "1.234".
void DownloadTimeTest::positionsBecomeTexts_data() {
  QTest::addColumn<bool>("speedBar");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("expected");

  QTest::newRow("size 0") << false << 0 << "0";
  QTest::newRow("size 1") << false << 1 << "0.1";
  QTest::newRow("size 5") << false << 5 << "0.5";
  QTest::newRow("size 15") << false << 15 << "1.5";
  // A whole value is written without a point or trailing zeros.
  QTest::newRow("size 250") << false << 250 << "25";
  QTest::newRow("speed 0") << true << 0 << "0";
  QTest::newRow("speed 1") << true << 1 << "0.001";
  QTest::newRow("speed 1234") << true << 1234 << "1.234";
  QTest::newRow("speed 2880") << true << 2880 << "2.88";
  QTest::newRow("speed 5600") << true << 5600 << "5.6";
}

void DownloadTimeTest::positionsBecomeTexts() {
  QFETCH(bool, speedBar);
  QFETCH(int, position);
  QFETCH(QString, expected);
  // The table holds int, while the functions are given 16 bits. The largest row, 5600, fits; a new
  // row above 32767 would not keep its value.
  const auto p = static_cast<std::int16_t>(position);
  const std::string text = speedBar ? speedFromPosition(p) : sizeFromPosition(p);
  QCOMPARE(QString::fromStdString(text), expected);
}

// Runs without creating an application object, which these tests of plain functions do not need.
QTEST_APPLESS_MAIN(DownloadTimeTest)
#include "tst_download_time.moc"
