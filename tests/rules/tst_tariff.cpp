/*
 * Checks the tariff table and the cost worked out from it when a key is pressed. A call to
 * callCost ends in one of three alternatives of a variant, and each has its own test: a cost as
 * text, a failure that names the inputs to blame, or no change for a key other than Enter. The
 * fixed bands take rate and charge from the table, while the custom band reads both from texts.
 * Rows are filled by the _data slots and fetched by column name, so a name has to match in both
 * places.
 */
#include <QtTest>

#include <string>
#include <variant>

#include "tariff.h"

// QTest::addColumn and QFETCH carry these types through Qt's meta-type system, so both
// declarations must come before the tables that use them.
Q_DECLARE_METATYPE(TariffBand)
Q_DECLARE_METATYPE(CostFailure)

namespace {
const std::string fourHundredDigits(400, '9');

CostFailure notANumber(CostInputs inputs) { return {FailureReason::notANumber, inputs}; }
CostFailure tooLarge(CostInputs inputs) { return {FailureReason::tooLarge, inputs}; }
}  // namespace

// QCOMPARE finds this overload by argument-dependent lookup and prints both failures with it when
// they differ. It therefore stands outside the unnamed namespace.
char* toString(const CostFailure& failure) {
  const QString text =
      QStringLiteral("%1 in minutes %2, per minute %3, connection %4")
          .arg(failure.reason == FailureReason::tooLarge ? "too large" : "not a number")
          .arg(failure.inputs.minutes)
          .arg(failure.inputs.perMinute)
          .arg(failure.inputs.connection);
  // The buffer behind qPrintable dies with this statement, so the caller needs a copy. Qt Test
  // releases it with delete[], which matches the new[] in qstrdup.
  return qstrdup(qPrintable(text));
}

class TariffTest : public QObject {
  Q_OBJECT

private slots:
  void lookupTariffGivesTheTableRow_data();
  void lookupTariffGivesTheTableRow();
  void callCostWritesTheCost_data();
  void callCostWritesTheCost();
  void callCostFails_data();
  void callCostFails();
  void keysOtherThanEnterChangeNothing_data();
  void keysOtherThanEnterChangeNothing();
};

void TariffTest::lookupTariffGivesTheTableRow_data() {
  QTest::addColumn<TariffBand>("band");
  QTest::addColumn<bool>("familyAndFriends");
  QTest::addColumn<bool>("premierSavers");
  QTest::addColumn<double>("rate");
  QTest::addColumn<double>("connection");

  const auto w = TariffBand::weekend;
  const auto c = TariffBand::cheapWeekday;
  const auto p = TariffBand::peakWeekday;
  // In each band the four rows follow one pattern: Family and Friends takes 10% off, Premier
  // Savers 15%, and both together 25%. The discounts add up, they do not compound: 0.01 becomes
  // 0.0075, not 0.01 * 0.9 * 0.85 = 0.00765. The connection charge follows suit, from 0.05 to
  // 0.0375.
  QTest::newRow("weekend") << w << false << false << 0.01 << 0.05;
  QTest::newRow("weekend F&F") << w << true << false << 0.009 << 0.045;
  QTest::newRow("weekend both") << w << true << true << 0.0075 << 0.0375;
  QTest::newRow("weekend PS") << w << false << true << 0.0085 << 0.0425;
  QTest::newRow("cheap") << c << false << false << 0.02 << 0.05;
  QTest::newRow("cheap F&F") << c << true << false << 0.018 << 0.045;
  QTest::newRow("cheap both") << c << true << true << 0.015 << 0.0375;
  QTest::newRow("cheap PS") << c << false << true << 0.017 << 0.0425;
  QTest::newRow("peak") << p << false << false << 0.04 << 0.05;
  QTest::newRow("peak F&F") << p << true << false << 0.036 << 0.045;
  QTest::newRow("peak both") << p << true << true << 0.03 << 0.0375;
  QTest::newRow("peak PS") << p << false << true << 0.034 << 0.0425;
}

void TariffTest::lookupTariffGivesTheTableRow() {
  QFETCH(TariffBand, band);
  QFETCH(bool, familyAndFriends);
  QFETCH(bool, premierSavers);
  QFETCH(double, rate);
  QFETCH(double, connection);

  // The braces fill the discounts by position, and both are bools, so swapping them would compile
  // and quietly exchange the rows for one discount.
  const std::optional<TariffEntry> entry = lookupTariff(band, {familyAndFriends, premierSavers});
  QVERIFY(entry.has_value());
  // Exact: each value is the double nearest its decimal, not a discount computed at run time.
  QCOMPARE(entry->ratePerMinute, rate);
  QCOMPARE(entry->connectionCharge, connection);
  // The custom band has no row in the table. As the rows above cover all four pairs of discounts,
  // this is checked for each pair.
  QVERIFY(!lookupTariff(TariffBand::custom, {familyAndFriends, premierSavers}).has_value());
}

void TariffTest::callCostWritesTheCost_data() {
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<TariffBand>("band");
  QTest::addColumn<bool>("familyAndFriends");
  QTest::addColumn<bool>("premierSavers");
  QTest::addColumn<QString>("perMinute");
  QTest::addColumn<QString>("connection");
  QTest::addColumn<QString>("expected");

  const auto w = TariffBand::weekend;
  const auto c = TariffBand::cheapWeekday;
  const auto p = TariffBand::peakWeekday;
  const auto u = TariffBand::custom;
  // These two texts are not numbers. The fixed bands must still give a cost with them, which shows
  // that they take nothing from the texts.
  const QString pm = "cost per minute";
  const QString cc = "connection cost";
  QTest::newRow("weekend, a little above 0.15")
      << "10" << w << false << false << pm << cc << "0.15";
  // 10 * 0.0075 + 0.0375 = 0.1125, written with all four decimals.
  QTest::newRow("start-up selection, not rounded to pence")
      << "10" << w << true << true << pm << cc << "0.1125";
  QTest::newRow("weekend F&F") << "10" << w << true << false << pm << cc << "0.135";
  QTest::newRow("weekend PS") << "10" << w << false << true << pm << cc << "0.1275";
  QTest::newRow("peak, a little below 2.45") << "60" << p << false << false << pm << cc << "2.45";
  QTest::newRow("cheap F&F") << "60" << c << true << false << pm << cc << "1.125";
  // Minutes are read leniently: the number ends at the letters, and 90 * 0.02 + 0.05 = 1.85.
  QTest::newRow("letters after minutes") << "90 mins" << c << false << false << pm << cc << "1.85";
  // Minutes with no number count as 0, so the call costs its connection charge instead of failing.
  QTest::newRow("empty minutes: connection alone")
      << "" << w << false << false << pm << cc << "0.05";
  QTest::newRow("word minutes: connection alone")
      << "abc" << w << false << false << pm << cc << "0.05";
  QTest::newRow("empty minutes, both discounts") << "" << w << true << true << pm << cc << "0.0375";
  // A negative count is not refused: -10 * 0.01 + 0.05 = -0.05.
  QTest::newRow("negative minutes") << "-10" << w << false << false << pm << cc << "-0.05";
  QTest::newRow("custom") << "30" << u << false << false << "0.02"
                          << "0.10"
                          << "0.7";
  // Same inputs as the row above but with both discounts on; the result stays 30 * 0.02 + 0.10 =
  // 0.7.
  QTest::newRow("custom ignores discounts") << "30" << u << true << true << "0.02"
                                            << "0.10"
                                            << "0.7";
  // The lenient reading of minutes holds for the custom band too, although its rate and charge are
  // read strictly.
  QTest::newRow("custom, word minutes") << "abc" << u << false << false << "0.02"
                                        << "0.10"
                                        << "0.1";
  QTest::newRow("custom, blanks around texts") << "30" << u << true << false << " 0.02 "
                                               << "0.10 "
                                               << "0.7";
  // An infinite minute count times a rate overflows only in the product; a zero rate would make
  // it not a number, which is covered among the failures.
  QTest::newRow("huge finite minutes")
      << "1" + QString(300, '0') << w << false << false << pm << cc << "1E+298";
}

void TariffTest::callCostWritesTheCost() {
  QFETCH(QString, minutes);
  QFETCH(TariffBand, band);
  QFETCH(bool, familyAndFriends);
  QFETCH(bool, premierSavers);
  QFETCH(QString, perMinute);
  QFETCH(QString, connection);
  QFETCH(QString, expected);

  const CostOutcome outcome =
      callCost(enterKeyCode, minutes.toStdString(), band, {familyAndFriends, premierSavers},
               perMinute.toStdString(), connection.toStdString());
  // get_if gives null when the outcome holds another alternative, so a failure or no change stops
  // at the QVERIFY.
  const auto* text = std::get_if<std::string>(&outcome);
  QVERIFY(text);
  QCOMPARE(QString::fromStdString(*text), expected);
}

void TariffTest::callCostFails_data() {
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<TariffBand>("band");
  QTest::addColumn<QString>("perMinute");
  QTest::addColumn<QString>("connection");
  QTest::addColumn<CostFailure>("failure");

  const auto u = TariffBand::custom;
  const QString huge = QString::fromStdString(fourHundredDigits);
  const QString e300 = "1" + QString(300, '0');
  const QString e308 = "1" + QString(308, '0');
  // Both texts are bad but only the rate is blamed: the first one that is not a number decides,
  // and the connection is reported once the rate reads, as in the next row.
  QTest::newRow("start-up custom texts") << "30" << u << "cost per minute"
                                         << "connection cost" << notANumber({.perMinute = true});
  QTest::newRow("connection not a number") << "30" << u << "0.02"
                                           << "connection cost" << notANumber({.connection = true});
  QTest::newRow("rate with a letter behind") << "30" << u << "0.05p"
                                             << "0.10" << notANumber({.perMinute = true});
  QTest::newRow("empty connection") << "30" << u << "0.02"
                                    << "" << notANumber({.connection = true});
  QTest::newRow("a tab before the rate is not a blank")
      << "30" << u << "\t0.02"
      << "0.10" << notANumber({.perMinute = true});
  // Both the minutes and the rate are at fault here. The unreadable rate is reported, so the check
  // for numbers has to come before the check for size.
  QTest::newRow("a rate that is not a number outranks minutes beyond doubles")
      << huge << u << "x"
      << "0.10" << notANumber({.perMinute = true});
  // Overflow:
  QTest::newRow("minutes beyond doubles, fixed band") << huge << TariffBand::peakWeekday << ""
                                                      << "" << tooLarge({.minutes = true});
  // Infinity times zero is not a number, yet the failure must be "too large" and blame the minutes
  // alone. Looking at the product only would lose that.
  QTest::newRow("minutes beyond doubles times a zero rate")
      << huge << u << "0"
      << "0.10" << tooLarge({.minutes = true});
  QTest::newRow("rate beyond doubles") << "1" << u << huge << "0" << tooLarge({.perMinute = true});
  QTest::newRow("connection beyond doubles")
      << "1" << u << "0.02" << huge << tooLarge({.connection = true});
  // Each factor fits a double but 1E+300 * 1E+10 = 1E+310 does not, so both factors are blamed and
  // the connection is not.
  QTest::newRow("product overflows") << e300 << u << "1" + QString(10, '0') << "0"
                                     << tooLarge({.minutes = true, .perMinute = true});
  // The product 1 * 1E+308 still fits; adding another 1E+308 passes the limit near 1.8E+308. All
  // three inputs had a part in the sum, so all three are blamed.
  QTest::newRow("sum overflows") << "1" << u << e308 << e308
                                 << tooLarge(
                                        {.minutes = true, .perMinute = true, .connection = true});
}

void TariffTest::callCostFails() {
  QFETCH(QString, minutes);
  QFETCH(TariffBand, band);
  QFETCH(QString, perMinute);
  QFETCH(QString, connection);
  QFETCH(CostFailure, failure);

  // No discounts are set, as the rows use the custom band, which ignores them, or minutes that
  // overflow before a rate could matter.
  const CostOutcome outcome = callCost(enterKeyCode, minutes.toStdString(), band, {false, false},
                                       perMinute.toStdString(), connection.toStdString());
  const auto* failed = std::get_if<CostFailure>(&outcome);
  QVERIFY(failed);
  QCOMPARE(*failed, failure);
}

void TariffTest::keysOtherThanEnterChangeNothing_data() {
  QTest::addColumn<int>("keyCode");
  QTest::addColumn<TariffBand>("band");

  QTest::newRow("digit") << int('1') << TariffBand::weekend;
  QTest::newRow("letter") << int('a') << TariffBand::peakWeekday;
  QTest::newRow("backspace") << 8 << TariffBand::cheapWeekday;
  // A line feed does not count as Enter.
  QTest::newRow("line feed") << 10 << TariffBand::weekend;
  // With Enter these words would be a failure in the custom band. Getting no change instead shows
  // that the key is looked at before the texts.
  QTest::newRow("custom band with words") << int('x') << TariffBand::custom;
  QTest::newRow("negative code") << -93 << TariffBand::custom;
}

void TariffTest::keysOtherThanEnterChangeNothing() {
  QFETCH(int, keyCode);
  QFETCH(TariffBand, band);
  // The column is an int for ease of writing rows; callCost takes 16 bits, and the codes above all
  // fit, the negative one included.
  const CostOutcome outcome = callCost(static_cast<std::int16_t>(keyCode), "10", band, {true, true},
                                       "cost per minute", "connection cost");
  QVERIFY(std::holds_alternative<NoChange>(outcome));
}

QTEST_APPLESS_MAIN(TariffTest)
#include "tst_tariff.moc"
