#include "numeric_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The lenient reading skips the blanks a user types between digits ("1 000").
bool isSkippedWhenLenient(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The strict reading allows blanks around its number and nothing else: a tab or a line feed there
// is not a blank.
bool isBlank(char c) { return c == ' '; }

// `number` is an optional sign, then digits with at most one period; it may hold no digit at
// all ("-", "."), which reads as 0.
double readDecimal(std::string_view number) {
  bool negative = false;
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  bool nonZeroBeforePoint = false;
  bool anyDigit = false;
  bool beforePoint = true;
  for (char c : number) {
    if (c == '.') {
      beforePoint = false;
    } else {
      anyDigit = true;
      nonZeroBeforePoint = nonZeroBeforePoint || (beforePoint && c != '0');
    }
  }
  if (!anyDigit) return 0.0;

  double magnitude = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                            std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone on overflow and underflow alike; a whole part that is
    // not zero can only be too large, a fraction alone only too small.
    magnitude = nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

double leadingNumber(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && isSkippedWhenLenient(text[begin])) ++begin;

  // Find where the number stops; only copy the text when blanks stand between its characters.
  std::size_t last = begin;  // one past the last character that belongs to the number
  bool signAllowed = true;
  bool pointSeen = false;
  bool gapPending = false;
  bool gapInside = false;
  for (std::size_t i = begin; i < text.size(); ++i) {
    const char c = text[i];
    if (isSkippedWhenLenient(c)) {
      gapPending = true;
      continue;
    }
    const bool continues =
        isDigit(c) || (c == '.' && !pointSeen) || (signAllowed && (c == '-' || c == '+'));
    if (!continues) break;
    pointSeen = pointSeen || c == '.';
    signAllowed = false;
    gapInside = gapInside || gapPending;
    gapPending = false;
    last = i + 1;
  }

  const std::string_view span = text.substr(begin, last - begin);
  if (!gapInside) return readDecimal(span);
  std::string compacted;
  compacted.reserve(span.size());
  for (char c : span) {
    if (!isSkippedWhenLenient(c)) compacted.push_back(c);
  }
  return readDecimal(compacted);
}

std::optional<double> strictNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool anyDigit = false;
  bool pointSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;

  return readDecimal(text);
}

std::string numberText(double value) {
  if (!std::isfinite(value)) return {};

  // Scientific form with 14 digits after the point is exactly one rounding to 15 significant
  // digits; everything below only moves those digits around.
  char buffer[32];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view rendered(buffer, static_cast<std::size_t>(end - buffer));
  const bool negative = rendered.front() == '-';
  const std::size_t mantissaStart = negative ? 1 : 0;
  const std::size_t exponentMark = rendered.find('e');

  std::string digits;
  digits.reserve(15);
  for (std::size_t i = mantissaStart; i < exponentMark; ++i) {
    if (rendered[i] != '.') digits.push_back(rendered[i]);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";  // also keeps -0 from showing its sign

  int exponent = 0;
  const char* exponentDigits = rendered.data() + exponentMark + 1;
  if (*exponentDigits == '+') ++exponentDigits;
  std::from_chars(exponentDigits, rendered.data() + rendered.size(), exponent);

  std::string text;
  text.reserve(32);
  if (negative) text.push_back('-');

  const int digitCount = static_cast<int>(digits.size());
  if (exponent < -5 || exponent > 14) {
    text.push_back(digits.front());
    if (digitCount > 1) {
      text.push_back('.');
      text.append(digits, 1);
    }
    text.push_back('E');
    text.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text.push_back('0');
    text.append(std::to_string(magnitude));
  } else if (exponent < 0) {
    text.append("0.");
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text.append(digits);
  } else if (digitCount <= exponent + 1) {
    text.append(digits);
    text.append(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
  } else {
    text.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    text.push_back('.');
    text.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return text;
}

std::string integerText(std::int16_t value) {
  char buffer[8];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}
