#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "tariff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t byteCount) {
  FuzzedDataProvider input(data, byteCount);
  // Enter half the time: any other key is a short way out.
  const std::int16_t keyCode =
      input.ConsumeBool() ? enterKeyCode : input.ConsumeIntegral<std::int16_t>();
  const auto band = static_cast<TariffBand>(input.ConsumeIntegralInRange(0, 3));
  const DiscountFlags discounts{input.ConsumeBool(), input.ConsumeBool()};
  const std::string minutesText = input.ConsumeRandomLengthString(400);
  const std::string perMinuteText = input.ConsumeRandomLengthString(400);
  const std::string connectionText = input.ConsumeRandomLengthString(400);

  for (const std::string& text : {minutesText, perMinuteText, connectionText}) {
    requireReadersAgree(text);
  }

  const CostOutcome outcome =
      callCost(keyCode, minutesText, band, discounts, perMinuteText, connectionText);
  require(outcome.isNoChange() == (keyCode != enterKeyCode), "no change unless the key is Enter");
  const bool perMinuteReads = strictNumber(perMinuteText).has_value();
  const bool connectionReads = strictNumber(connectionText).has_value();
  if (outcome.isText()) {
    requireShowable(outcome.text());
    requireReadersAgree(outcome.text());
    require(band != TariffBand::custom || (perMinuteReads && connectionReads),
            "a custom cost from a text that is not a number");
  }
  if (outcome.isFailure()) {
    const CostFailure reason = outcome.failure();
    if (reason == CostFailure::perMinuteNotNumber) {
      require(band == TariffBand::custom && !perMinuteReads, "per-minute text blamed wrongly");
    } else if (reason == CostFailure::connectionNotNumber) {
      require(band == TariffBand::custom && perMinuteReads && !connectionReads,
              "connection text blamed wrongly");
    } else {
      require(band != TariffBand::custom || (perMinuteReads && connectionReads),
              "out of range before both custom texts were read");
    }
  }
  return 0;
}
