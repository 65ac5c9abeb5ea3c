#pragma once

// What every fuzz target demands of the texts it sees; a violation aborts so that libFuzzer
// keeps the input that caused it.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "numeric_text.h"

inline void require(bool holds, const char* what, std::string_view text = {}) {
  if (holds) return;
  std::fprintf(stderr, "violated: %s [%.*s]\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

inline bool containsIgnoringCase(std::string_view text, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    bool matches = true;
    for (std::size_t j = 0; j < word.size() && matches; ++j) {
      matches = std::tolower(static_cast<unsigned char>(text[i + j])) == word[j];
    }
    if (matches) return true;
  }
  return false;
}

// A text that a window may be given to show.
inline void requireShowable(std::string_view text) {
  require(!text.empty(), "a written text is empty", text);
  require(!containsIgnoringCase(text, "inf") && !containsIgnoringCase(text, "nan"),
          "a written text names an infinity or NaN", text);
  require(text != "-0", "a written text is minus zero", text);
}

// The strict reading accepts a subset of what the lenient one reads, and must agree with it, out
// to the infinities that stand for numbers beyond the doubles.
inline void requireReadersAgree(std::string_view text) {
  const double leading = leadingNumber(text);
  require(!std::isnan(leading), "leadingNumber gave NaN", text);
  const std::optional<double> strict = strictNumber(text);
  if (!strict) return;
  require(*strict == leading, "strictNumber and leadingNumber read different values", text);
}

// numberText of a finite value is showable, and when it is plain decimals it reads back, and
// writing what it reads gives the same text: 15 digits survive the trip through a double.
// The rules never pass an infinity or NaN, which give an empty text.
inline void requireWritable(double value) {
  const std::string text = numberText(value);
  if (!std::isfinite(value)) {
    require(text.empty(), "an infinity or NaN is written", text);
    return;
  }
  requireShowable(text);
  requireReadersAgree(text);
  if (text.find('E') != std::string::npos) return;
  const std::optional<double> readBack = strictNumber(text);
  require(readBack.has_value(), "a plain numberText does not read back", text);
  require(numberText(*readBack) == text, "a plain numberText changes on the way back", text);
}
