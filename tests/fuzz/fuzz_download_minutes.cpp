/*
 * Checks the texts made from scroll positions, then gives two arbitrary texts to downloadMinutes
 * and compares its answer with strictNumber's own reading of them. A time must be showable and fit
 * the numbers read, while a failure must blame the right text. The success branch returns early,
 * so what follows it deals with failures alone.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "download_time.h"
#include "fuzz_checks.h"

namespace {

// A scroll position's text reads back as position / divisor exactly: 15 digits are plenty.
void requirePositionText(const std::string& text, std::int16_t position, double divisor) {
  requireShowable(text);
  requireReadersAgree(text);
  const std::optional<double> value = strictNumber(text);
  // The divisor is a double, so the division keeps its fraction: position 15 with divisor 10 must
  // read back as 1.5.
  require(value && *value == position / divisor, "a position text reads back wrongly", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t byteCount) {
  FuzzedDataProvider input(data, byteCount);
  // Drawn from the whole 16-bit range, so negative positions are tested too.
  const auto position = input.ConsumeIntegral<std::int16_t>();
  const std::string sizeText = input.ConsumeRandomLengthString(400);
  const std::string speedText = input.ConsumeRandomLengthString(400);

  requirePositionText(sizeFromPosition(position), position, 10);
  requirePositionText(speedFromPosition(position), position, 1000);

  requireReadersAgree(sizeText);
  requireReadersAgree(speedText);
  const std::optional<double> size = strictNumber(sizeText);
  const std::optional<double> speed = strictNumber(speedText);

  const DownloadOutcome outcome = downloadMinutes(sizeText, speedText);
  if (const auto* time = std::get_if<std::string>(&outcome)) {
    requireShowable(*time);
    requireReadersAgree(*time);
    // Comes before the dereferences below, which need both values present.
    require(size && speed, "a time from a text that is not a number");
    // Zero or negative numbers must give "0" even if the other is infinite, so finiteness is
    // demanded only in the other branch.
    if (!(*size > 0 && *speed > 0))
      require(*time == "0", "not 0 for nothing to fetch");
    else
      require(std::isfinite(*size) && std::isfinite(*speed), "a time from beyond the doubles");
    return 0;
  }
  // std::get throws if the outcome holds anything but a failure at this point.
  const DownloadFailure& failure = std::get<DownloadFailure>(outcome);
  require(failure.inputs != DownloadInputs{}, "a failure blames no input");
  if (failure.reason == FailureReason::notANumber) {
    // The size is read first; the speed is blamed only once the size has read.
    if (!size) {
      require(failure.inputs == DownloadInputs{.size = true}, "size text not blamed", sizeText);
    } else {
      require(!speed && failure.inputs == DownloadInputs{.speed = true},
              "speed text blamed wrongly", speedText);
    }
  } else {
    // Zero and negative numbers are answered with "0", so a failure other than notANumber needs
    // both numbers read and above zero.
    require(size && speed && *size > 0 && *speed > 0, "out of range without a division");
  }
  return 0;
}
