#pragma once

// The call-cost rule: the key typed in the minutes box, the minutes, the band, the discounts and
// the two custom texts go in; what the result box should show comes out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "rule_outcome.h"

enum class TariffBand { weekend, cheapWeekday, peakWeekday, custom };

struct DiscountFlags {
  bool familyAndFriends = false;
  bool premierSavers = false;
};

struct TariffEntry {
  double ratePerMinute;     // pounds a minute
  double connectionCharge;  // pounds a call
};

// The inputs a failed cost comes from.
struct CostInputs {
  bool minutes = false;
  bool perMinute = false;
  bool connection = false;

  friend bool operator==(const CostInputs&, const CostInputs&) = default;
};

struct CostFailure {
  FailureReason reason = FailureReason::notANumber;
  CostInputs inputs;

  friend bool operator==(const CostFailure&, const CostFailure&) = default;
};

// Nothing to write for a key other than Enter; otherwise the cost text, or why there is none.
using CostOutcome = std::variant<NoChange, std::string, CostFailure>;

// The fixed table's row; the custom band has none.
std::optional<TariffEntry> lookupTariff(TariffBand band, DiscountFlags discounts);

inline constexpr std::int16_t enterKeyCode = 13;

CostOutcome callCost(std::int16_t keyCode, std::string_view minutesText, TariffBand band,
                     DiscountFlags discounts, std::string_view perMinuteText,
                     std::string_view connectionText);
