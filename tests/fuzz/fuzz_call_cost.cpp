/*
 * Builds a key code, a tariff band, two discounts and three texts from the fuzzer's bytes, passes
 * them to callCost and checks the answer. The custom texts are also read here with strictNumber,
 * so the checks know independently which of them were usable. A written cost, a failure and no
 * change each have their own demands, and a broken one aborts through require.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "fuzz_checks.h"
#include "tariff.h"

// The draws below consume the input in turn, so reordering them changes what a saved input means.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t byteCount) {
  FuzzedDataProvider input(data, byteCount);
  // Enter half the time: any other key is a short way out.
  const std::int16_t keyCode =
      input.ConsumeBool() ? enterKeyCode : input.ConsumeIntegral<std::int16_t>();
  const auto band = static_cast<TariffBand>(input.ConsumeIntegralInRange(0, 3));
  const DiscountFlags discounts{input.ConsumeBool(), input.ConsumeBool()};
  // Up to 400 characters leaves room for numbers past the largest double, which has 309 digits
  // before the point.
  const std::string minutesText = input.ConsumeRandomLengthString(400);
  const std::string perMinuteText = input.ConsumeRandomLengthString(400);
  const std::string connectionText = input.ConsumeRandomLengthString(400);

  for (const std::string& text : {minutesText, perMinuteText, connectionText}) {
    requireReadersAgree(text);
  }

  const CostOutcome outcome =
      callCost(keyCode, minutesText, band, discounts, perMinuteText, connectionText);
  // Comparing the two truths checks both directions: another key must give NoChange, and Enter
  // must not.
  require(std::holds_alternative<NoChange>(outcome) == (keyCode != enterKeyCode),
          "no change unless the key is Enter");
  const std::optional<double> perMinute = strictNumber(perMinuteText);
  const std::optional<double> connection = strictNumber(connectionText);
  // This asks whether both texts were read, not whether the values are nonzero: "0" counts as
  // read.
  const bool customTextsRead = perMinute && connection;
  if (const auto* cost = std::get_if<std::string>(&outcome)) {
    requireShowable(*cost);
    requireReadersAgree(*cost);
    // A strict reading may be an infinity, so having a value is not enough. The dereferences rely
    // on customTextsRead being tested first.
    require(band != TariffBand::custom ||
                (customTextsRead && std::isfinite(*perMinute) && std::isfinite(*connection)),
            "a custom cost from a text that is not a usable number");
  }
  if (const auto* failed = std::get_if<CostFailure>(&outcome)) {
    const CostFailure& failure = *failed;
    require(failure.inputs != CostInputs{}, "a failure blames no input");
    if (failure.reason == FailureReason::notANumber) {
      // The rate is read first; the connection text is blamed only once the rate has read.
      require(band == TariffBand::custom, "a fixed band found a text that is not a number");
      if (!perMinute) {
        // Equality covers the whole set, so an unreadable connection text must not be blamed
        // alongside the rate.
        require(failure.inputs == CostInputs{.perMinute = true}, "per-minute text not blamed");
      } else {
        require(!connection && failure.inputs == CostInputs{.connection = true},
                "connection text blamed wrongly");
      }
    } else {
      require(band != TariffBand::custom || customTextsRead,
              "out of range before both custom texts were read");
      // A custom band may blame other inputs for a result out of range; which ones is left open
      // here.
      require(band == TariffBand::custom || failure.inputs == CostInputs{.minutes = true},
              "a fixed band blames more than the minutes");
    }
  }
  return 0;
}
