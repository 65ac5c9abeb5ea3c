#include "tariff.h"

#include <cmath>

#include "numeric_text.h"

namespace {

struct TariffRow {
  TariffBand band;
  DiscountFlags discounts;
  TariffEntry entry;
};

// Written as the decimals they are: 0.01 * 0.9 in doubles is not the double nearest 0.009.
constexpr TariffRow tariffTable[] = {
    {TariffBand::weekend, {false, false}, {0.01, 0.05}},
    {TariffBand::weekend, {true, false}, {0.009, 0.045}},
    {TariffBand::weekend, {true, true}, {0.0075, 0.0375}},
    {TariffBand::weekend, {false, true}, {0.0085, 0.0425}},
    {TariffBand::cheapWeekday, {false, false}, {0.02, 0.05}},
    {TariffBand::cheapWeekday, {true, false}, {0.018, 0.045}},
    {TariffBand::cheapWeekday, {true, true}, {0.015, 0.0375}},
    {TariffBand::cheapWeekday, {false, true}, {0.017, 0.0425}},
    {TariffBand::peakWeekday, {false, false}, {0.04, 0.05}},
    {TariffBand::peakWeekday, {true, false}, {0.036, 0.045}},
    {TariffBand::peakWeekday, {true, true}, {0.03, 0.0375}},
    {TariffBand::peakWeekday, {false, true}, {0.034, 0.0425}},
};

CostOutcome tooLarge(CostInputs inputs) { return CostFailure{FailureReason::tooLarge, inputs}; }

CostOutcome notANumber(CostInputs inputs) { return CostFailure{FailureReason::notANumber, inputs}; }

// Minutes or custom values near the edge of the doubles can overflow; the inputs of the step
// that did are the ones to blame.
CostOutcome costText(double cost, CostInputs steppedFrom) {
  if (!std::isfinite(cost)) return tooLarge(steppedFrom);
  return numberText(cost);
}

}  // namespace

std::optional<TariffEntry> lookupTariff(TariffBand band, DiscountFlags discounts) {
  for (const TariffRow& row : tariffTable) {
    if (row.band == band && row.discounts.familyAndFriends == discounts.familyAndFriends &&
        row.discounts.premierSavers == discounts.premierSavers) {
      return row.entry;
    }
  }
  return std::nullopt;
}

CostOutcome callCost(std::int16_t keyCode, std::string_view minutesText, TariffBand band,
                     DiscountFlags discounts, std::string_view perMinuteText,
                     std::string_view connectionText) {
  if (keyCode != enterKeyCode) return NoChange{};

  const double minutes = leadingNumber(minutesText);

  // A fixed band's rate and charge are small, so only minutes beyond the doubles can overflow.
  if (const std::optional<TariffEntry> entry = lookupTariff(band, discounts)) {
    return costText(minutes * entry->ratePerMinute + entry->connectionCharge, {.minutes = true});
  }

  // The custom band: the rate is read before the connection charge, and a rate that is not a
  // number stops the rule before the charge is looked at.
  const std::optional<double> rate = strictNumber(perMinuteText);
  if (!rate) return notANumber({.perMinute = true});
  const double product = minutes * *rate;
  const std::optional<double> charge = strictNumber(connectionText);
  if (!charge) return notANumber({.connection = true});

  // A number beyond the doubles is to blame by itself (an infinite minute count times a zero
  // rate is not a number either); otherwise the step that overflowed blames its inputs.
  const CostInputs beyondDoubles{std::isinf(minutes), std::isinf(*rate), std::isinf(*charge)};
  if (beyondDoubles != CostInputs{}) return tooLarge(beyondDoubles);
  if (!std::isfinite(product)) return tooLarge({.minutes = true, .perMinute = true});
  return costText(product + *charge, {.minutes = true, .perMinute = true, .connection = true});
}
