#include <QtTest>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "numeric_text.h"

// The conversions are built on <charconv>; glibc's printf and strtod (MinGW's own, on Windows) are
// written independently and are correctly rounded too, so on millions of pseudo-random inputs the
// two must agree.

namespace {

using Random = std::mt19937_64;
using DoubleSource = double (*)(Random&);

// A text for the readers. `number` is the plain number inside `text` (sign, digits, at most one
// period) with any blanks taken out; `wholeIsNumber` is true when `text` is nothing but that
// number with spaces around it.
struct ReaderCase {
  std::string text;
  std::string number;
  bool wholeIsNumber = true;
};
using TextSource = ReaderCase (*)(Random&);

// Fixed so that a failure can be replayed. The generators draw each number in a statement of
// its own: the order in which function arguments are evaluated differs between compilers.
constexpr std::uint64_t seed = 20261213;

int below(Random& random, int bound) {
  return static_cast<int>(random() % static_cast<std::uint64_t>(bound));
}

bool oneIn(Random& random, int n) { return below(random, n) == 0; }

double withRandomSign(Random& random, double value) { return oneIn(random, 2) ? -value : value; }

// Steps `steps` representable doubles away from a positive `value`.
double ulpsAway(double value, std::int64_t steps) {
  return std::bit_cast<double>(std::bit_cast<std::int64_t>(value) + steps);
}

double cRead(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

double anyBitPattern(Random& random) {
  for (;;) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) return value;
  }
}

// 17 random significant digits times a power of ten, anywhere from below the subnormals to
// the largest double.
double anyDecimalMagnitude(Random& random) {
  for (;;) {
    const char sign = oneIn(random, 2) ? '-' : '+';
    const int leadingDigit = 1 + below(random, 9);
    const auto otherDigits = static_cast<unsigned long long>(random() % 10'000'000'000'000'000ULL);
    const int exponent = below(random, 308 + 326) - 326;
    char text[48];
    std::snprintf(text, sizeof text, "%c%d.%016llue%d", sign, leadingDigit, otherDigits, exponent);
    const double value = std::strtod(text, nullptr);
    if (std::isfinite(value)) return value;
  }
}

double subnormal(Random& random) {
  const std::uint64_t mantissa = random() & ((std::uint64_t{1} << 52) - 1);
  return withRandomSign(random, std::bit_cast<double>(mantissa));
}

// Where plain decimals give way to the exponent form at the small end: 1E-05 itself and the
// doubles that round to it or just miss it at 15 digits.
double nearSmallestPlain(Random& random) {
  static const double edges[] = {1e-5, cRead("9.999999999999995e-6"), cRead("9.99999999999999e-6")};
  const double edge = edges[below(random, std::size(edges))];
  return withRandomSign(random, ulpsAway(edge, below(random, 129) - 64));
}

// The same at the large end: 1E+15 and 999999999999999.5, the tie between the largest plain
// text and "1E+15".
double nearLargestPlain(Random& random) {
  static const double edges[] = {1e15, 999999999999999.5, 1e14, 99999999999999.95};
  const double edge = edges[below(random, std::size(edges))];
  return withRandomSign(random, ulpsAway(edge, below(random, 129) - 64));
}

// Doubles within two steps of a decimal whose 16th significant digit is a 5: the rounding to 15
// digits turns on the last bits.
double nearDigitTie(Random& random) {
  for (;;) {
    const int leadingDigit = 1 + below(random, 9);
    const auto middleDigits = static_cast<unsigned long long>(random() % 100'000'000'000'000ULL);
    const int exponent = below(random, 308 + 300) - 300;
    char text[48];
    std::snprintf(text, sizeof text, "%d.%014llu5e%d", leadingDigit, middleDigits, exponent);
    const double tie = std::strtod(text, nullptr);
    if (!std::isfinite(tie) || tie == 0) continue;
    return withRandomSign(random, ulpsAway(tie, below(random, 5) - 2));
  }
}

// Doubles that are exactly a 16-digit decimal ending in 5, n / 2^k, so the rounding to 15 digits
// is a true tie and goes to the even digit.
double exactDigitTie(Random& random) {
  for (;;) {
    const int k = below(random, 23);
    std::uint64_t fivePower = 1;
    for (int i = 0; i < k; ++i) fivePower *= 5;
    // n * 5^k is the 16 digits; it ends in 5 when n is odd (and k > 0) or n itself ends in 5.
    const std::uint64_t low = (1'000'000'000'000'000ULL + fivePower - 1) / fivePower;
    const std::uint64_t high = 9'999'999'999'999'999ULL / fivePower;
    std::uint64_t n = low + random() % (high - low + 1);
    if (k == 0)
      n = n / 10 * 10 + 5;
    else
      n |= 1;
    if (n > high || n >= (std::uint64_t{1} << 53)) continue;
    return withRandomSign(random, std::ldexp(static_cast<double>(n), -k));
  }
}

// What the windows compute: costs from the tariff's rates and download times from the bars.
double everydayValue(Random& random) {
  static const double rates[] = {0.01,  0.009, 0.0075, 0.0085, 0.02, 0.018,
                                 0.015, 0.017, 0.04,   0.036,  0.03, 0.034};
  static const double charges[] = {0.05, 0.045, 0.0375, 0.0425};
  if (oneIn(random, 2)) {
    const int steps = below(random, 200'001) - 1000;
    const double minutes = oneIn(random, 2) ? steps : steps / 10.0;
    const double rate = rates[below(random, std::size(rates))];
    return minutes * rate + charges[below(random, std::size(charges))];
  }
  const double size = (1 + below(random, 250)) / 10.0;
  const double speed = (1 + below(random, 5600)) / 1000.0;
  return size * 1024 / speed / 60;
}

// The texts numberText should write, laid out from glibc's digits: "%.14e" is the value rounded
// once to 15 significant digits.
std::string expectedText(double value) {
  const std::string printedValue = printed("%.14e", value);  // "-1.23450000000000e-05"
  const bool negative = printedValue.front() == '-';
  const std::size_t first = negative ? 1 : 0;
  std::string digits(1, printedValue[first]);
  digits.append(printedValue, first + 2, 14);
  const int exponent = std::atoi(printedValue.c_str() + first + 17);
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.empty()) return "0";

  std::string text = negative ? "-" : "";
  if (exponent < -5 || exponent > 14) {
    text.push_back(digits.front());
    if (digits.size() > 1) text.append(".").append(digits, 1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%+03d", exponent);
    return text.append(exponentText);
  }
  // Pad with zeros until the point falls within or right after the digits, then put it in.
  const int pointAt = exponent + 1;  // digits before the point
  if (pointAt <= 0) digits.insert(0, 1 - pointAt, '0');
  if (pointAt > static_cast<int>(digits.size())) digits.append(pointAt - digits.size(), '0');
  const std::size_t point = std::max(pointAt, 1);
  if (point < digits.size()) digits.insert(point, 1, '.');
  return text.append(digits);
}

const char* const junk[] = {"abc", ",5",    "e7",  "E-3", "x", "%",  "p",  "\r1", "\xc2\xa3",
                            "/2",  " mins", "\t,", "e",   "_", "x0", "-1", "+"};

std::string randomDigits(Random& random, int count) {
  std::string digits;
  digits.reserve(count);
  // Runs of zeros at either end are where readers lose track of the exponent.
  const int style = below(random, 4);
  for (int i = 0; i < count; ++i) {
    const bool zero = (style == 1 && i < count / 2) || (style == 2 && i >= count / 2);
    digits.push_back(zero ? '0' : static_cast<char>('0' + below(random, 10)));
  }
  return digits;
}

// An optional sign, then `digitCount` digits with the period at a random place or nowhere.
std::string plainNumber(Random& random, int digitCount) {
  std::string number;
  const int sign = below(random, 3);
  if (sign == 1) number.push_back('-');
  if (sign == 2) number.push_back('+');
  std::string digits = randomDigits(random, digitCount);
  if (!oneIn(random, 3)) digits.insert(below(random, digitCount + 1), 1, '.');
  return number + digits;
}

ReaderCase shortNumber(Random& random) {
  const std::string number = plainNumber(random, below(random, 41));
  return {number, number, true};
}

ReaderCase hundredsOfDigits(Random& random) {
  const std::string number = plainNumber(random, 100 + below(random, 700));
  return {number, number, true};
}

ReaderCase numberThenJunk(Random& random) {
  const std::string number = plainNumber(random, below(random, 41));
  std::string after = junk[below(random, std::size(junk))];
  // A sign only stops a number that has begun, and a second period one that has a point.
  if (number.empty() && (after.front() == '-' || after.front() == '+')) after = "abc";
  if (number.find('.') != std::string::npos && oneIn(random, 4)) after = ".5";
  return {number + after, number, false};
}

ReaderCase blanksAround(Random& random) {
  const std::string number = plainNumber(random, below(random, 41));
  const auto blanks = [&random] {
    std::string text;
    for (int count = below(random, 4); count > 0; --count)
      text.push_back(oneIn(random, 2) ? ' ' : '\t');
    return text;
  };
  std::string text = blanks();
  text += number;
  text += blanks();
  // The strict reading allows spaces around its number, never a tab.
  return {text, number, text.find('\t') == std::string::npos};
}

// Blanks, tabs and line feeds between the characters: the lenient reader skips them, the strict
// one refuses them.
ReaderCase blanksInside(Random& random) {
  for (;;) {
    const std::string number = plainNumber(random, below(random, 41));
    if (number.size() < 2) continue;
    std::string text(1, number.front());
    bool inserted = false;
    for (std::size_t i = 1; i < number.size(); ++i) {
      const bool last = i + 1 == number.size();
      if (oneIn(random, 4) || (last && !inserted)) {
        static const char blanks[] = {' ', '\t', '\n'};
        text.push_back(blanks[below(random, 3)]);
        inserted = true;
      }
      text.push_back(number[i]);
    }
    return {text, number, false};
  }
}

// Exactly halfway between a positive double and the next one up, or one long double step to
// either side: the hardest texts to round correctly. long double holds these exactly, and glibc
// prints them to their last digit.
ReaderCase halfwayAbove(Random& random, double value) {
  // Zero and the subnormals are spaced like the smallest normals.
  const int exponent = value == 0 ? -1022 : std::max(std::ilogb(value), -1022);
  long double halfway = value + std::ldexp(1.0L, exponent - 53);
  const int side = below(random, 3);
  if (side == 1) halfway = std::nextafter(halfway, 0.0L);
  if (side == 2) halfway = std::nextafter(halfway, std::numeric_limits<long double>::infinity());

  const int fractionDigits =
      std::max(0, std::numeric_limits<long double>::digits - std::ilogb(halfway));
  std::string number(1600, '\0');
  number.resize(std::snprintf(number.data(), number.size(), "%s%.*Lf", oneIn(random, 2) ? "-" : "",
                              fractionDigits, halfway));
  if (number.find('.') != std::string::npos) {
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
  }
  return {number, number, true};
}

ReaderCase halfwayBetweenDoubles(Random& random) {
  const double significand = 1.0 + std::ldexp(static_cast<double>(random() >> 12), -52);
  return halfwayAbove(random, std::ldexp(significand, below(random, 401) - 200));
}

// Around the largest double, where reading overflows, and around the smallest subnormal and
// the smallest normal, where it underflows.
ReaderCase edgesOfTheRange(Random& random) {
  const std::int64_t steps = below(random, 5);
  switch (below(random, 3)) {
    case 0:
      return halfwayAbove(random, ulpsAway(std::numeric_limits<double>::max(), -steps));
    case 1:
      return halfwayAbove(random, ulpsAway(0.0, steps));
    default:
      return halfwayAbove(random, ulpsAway(std::numeric_limits<double>::min(), steps - 2));
  }
}

// Whether the C library's strtod reads the exact text halfway between 3 and 4 times the least
// subnormal as 4 times it, rounding the tie to even as a correctly rounded reader must. MinGW-w64
// 10's (gdtoa, Debian 12) reads it as the least normal double, so there it is no reference below
// the normals.
bool strtodRoundsSubnormalTies() {
  // 3.5 times the least subnormal is 7 / 2^1075: 1075 decimals write it exactly.
  const long double tie = 3.5L * std::numeric_limits<double>::denorm_min();
  std::string text(1200, '\0');
  text.resize(std::snprintf(text.data(), text.size(), "%.1075Lf", tie));
  return std::strtod(text.c_str(), nullptr) == 4 * std::numeric_limits<double>::denorm_min();
}

bool hasDigit(const std::string& number) {
  return number.find_first_of("0123456789") != std::string::npos;
}

int doublesChecked = 0;
int plainTextsReadBack = 0;
int textsChecked = 0;

}  // namespace

Q_DECLARE_METATYPE(DoubleSource)
Q_DECLARE_METATYPE(TextSource)

class NumericDifferentialTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void numberTextAgreesWithPrintf_data();
  void numberTextAgreesWithPrintf();
  void readersAgreeWithStrtod_data();
  void readersAgreeWithStrtod();
  void cleanupTestCase();
};

void NumericDifferentialTest::initTestCase() {
  // glibc follows the C locale's period; ours never looks at a locale.
  QVERIFY(std::setlocale(LC_ALL, "C"));
}

void NumericDifferentialTest::numberTextAgreesWithPrintf_data() {
  QTest::addColumn<DoubleSource>("source");
  QTest::addColumn<int>("count");

  QTest::newRow("any bit pattern") << &anyBitPattern << 400'000;
  QTest::newRow("any decimal magnitude") << &anyDecimalMagnitude << 250'000;
  QTest::newRow("subnormals") << &subnormal << 100'000;
  QTest::newRow("near 1E-05") << &nearSmallestPlain << 50'000;
  QTest::newRow("near 1E+15") << &nearLargestPlain << 50'000;
  QTest::newRow("near a tie at the 15th digit") << &nearDigitTie << 100'000;
  QTest::newRow("exact tie at the 15th digit") << &exactDigitTie << 50'000;
  QTest::newRow("costs and download times") << &everydayValue << 100'000;
}

void NumericDifferentialTest::numberTextAgreesWithPrintf() {
  QFETCH(DoubleSource, source);
  QFETCH(int, count);

  Random random(seed);
  int readBack = 0;
  for (int i = 0; i < count; ++i) {
    const double value = source(random);
    const std::string text = numberText(value);
    const std::string expected = expectedText(value);
    if (text != expected) {
      QFAIL(qPrintable(QString("%1 (%2) gave \"%3\", expected \"%4\"")
                           .arg(QString::fromStdString(printed("%.17g", value)))
                           .arg(QString::fromStdString(printed("%a", value)))
                           .arg(QString::fromStdString(text))
                           .arg(QString::fromStdString(expected))));
    }
    if (text.find('E') != std::string::npos) continue;

    // Plain decimals must read back as the value rounded to 15 digits.
    const double rounded = cRead(printed("%.14e", value));
    const std::optional<double> strict = strictNumber(text);
    if (!strict || *strict != rounded || leadingNumber(text) != rounded) {
      QFAIL(qPrintable(QString("\"%1\" did not read back as %2")
                           .arg(QString::fromStdString(text))
                           .arg(QString::fromStdString(printed("%.17g", rounded)))));
    }
    ++readBack;
  }
  qInfo("%d doubles written, %d of them in plain decimals read back", count, readBack);
  doublesChecked += count;
  plainTextsReadBack += readBack;
}

void NumericDifferentialTest::readersAgreeWithStrtod_data() {
  QTest::addColumn<TextSource>("source");
  QTest::addColumn<int>("count");

  QTest::newRow("up to 40 digits") << &shortNumber << 100'000;
  QTest::newRow("junk behind") << &numberThenJunk << 100'000;
  QTest::newRow("blanks around") << &blanksAround << 50'000;
  QTest::newRow("blanks inside") << &blanksInside << 50'000;
  QTest::newRow("hundreds of digits") << &hundredsOfDigits << 20'000;
  // The halfway texts need a long double with bits to spare beyond a double's, and 2^1024.
  if constexpr (std::numeric_limits<long double>::digits > 54 &&
                std::numeric_limits<long double>::max_exponent > 1024) {
    QTest::newRow("halfway between doubles") << &halfwayBetweenDoubles << 20'000;
    QTest::newRow("edges of the range") << &edgesOfTheRange << 2'000;
  }
}

void NumericDifferentialTest::readersAgreeWithStrtod() {
  QFETCH(TextSource, source);
  QFETCH(int, count);

  static const bool subnormalReference = strtodRoundsSubnormalTies();
  int leftOut = 0;
  Random random(seed);
  for (int i = 0; i < count; ++i) {
    const ReaderCase reading = source(random);
    const bool isNumber = hasDigit(reading.number);
    char* end = nullptr;
    // A text with no digit is no number, which the lenient reader takes as 0.
    const double expected = isNumber ? std::strtod(reading.number.c_str(), &end) : 0.0;
    if (isNumber && end != reading.number.c_str() + reading.number.size()) {
      QFAIL(qPrintable("strtod stopped early in " + QString::fromStdString(reading.number)));
    }
    // Beyond the doubles both readers give strtod's infinity.
    const bool strictReads = reading.wholeIsNumber && isNumber;

    const double leading = leadingNumber(reading.text);
    const std::optional<double> strict = strictNumber(reading.text);
    if (!subnormalReference && std::fabs(leading) < std::numeric_limits<double>::min() &&
        leading != expected) {
      ++leftOut;
      continue;
    }
    if (leading != expected || strict.has_value() != strictReads ||
        (strictReads && *strict != expected)) {
      QFAIL(qPrintable(
          QString("\"%1\": leadingNumber %2, strictNumber %3, strtod %4")
              .arg(QString::fromStdString(reading.text))
              .arg(QString::fromStdString(printed("%.17g", leading)))
              .arg(strict ? QString::fromStdString(printed("%.17g", *strict)) : QString("fails"))
              .arg(QString::fromStdString(printed("%.17g", expected)))));
    }
  }
  if (leftOut)
    qInfo("%d subnormal readings left out: this C library's strtod rounds their ties wrongly",
          leftOut);
  qInfo("%d texts read", count);
  textsChecked += count;
}

void NumericDifferentialTest::cleanupTestCase() {
  qInfo("in all: %d doubles written (%d plain texts read back), %d texts read", doublesChecked,
        plainTextsReadBack, textsChecked);
}

QTEST_APPLESS_MAIN(NumericDifferentialTest)
#include "tst_numeric_differential.moc"
