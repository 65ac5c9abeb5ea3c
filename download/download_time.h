#pragma once

// The download-time rule: the size and speed texts go in, the minutes text comes out; and the
// scroll bars' positions become the size and speed texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "rule_outcome.h"

// The inputs a failed download time comes from.
struct DownloadInputs {
  bool size = false;
  bool speed = false;

  friend bool operator==(const DownloadInputs&, const DownloadInputs&) = default;
};

struct DownloadFailure {
  FailureReason reason = FailureReason::notANumber;
  DownloadInputs inputs;

  friend bool operator==(const DownloadFailure&, const DownloadFailure&) = default;
};

// The time text, or why there is none; "Calculate" always has something to show.
using DownloadOutcome = std::variant<std::string, DownloadFailure>;

DownloadOutcome downloadMinutes(std::string_view sizeText, std::string_view speedText);

// Tenths of a megabyte: position 15 is "1.5".
std::string sizeFromPosition(std::int16_t position);

// Thousandths of a kilobyte a second: position 1234 is "1.234".
std::string speedFromPosition(std::int16_t position);
