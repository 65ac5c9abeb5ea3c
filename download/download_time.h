#pragma once

// The download-time rule: the size and speed texts go in, the minutes text comes out; and the
// scroll bars' positions become the size and speed texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "rule_outcome.h"

enum class DownloadFailure {
  sizeNotNumber,
  speedNotNumber,
  outOfRange,  // a step of the arithmetic beyond the range of doubles
};

using DownloadOutcome = RuleOutcome<DownloadFailure>;

// Never a no-change outcome: a text, or a failure.
DownloadOutcome downloadMinutes(std::string_view sizeText, std::string_view speedText);

// Tenths of a megabyte: position 15 is "1.5".
std::string sizeFromPosition(std::int16_t position);

// Thousandths of a kilobyte a second: position 1234 is "1.234".
std::string speedFromPosition(std::int16_t position);
