#include "download_time.h"

#include <cmath>
#include <optional>

#include "numeric_text.h"

namespace {

constexpr double kilobytesPerMegabyte = 1024;
constexpr double secondsPerMinute = 60;

std::string positionText(std::int16_t position, double divisor) {
  return numberText(leadingNumber(integerText(position)) / divisor);
}

DownloadOutcome fails(FailureReason reason, DownloadInputs inputs) {
  return DownloadFailure{reason, inputs};
}

}  // namespace

DownloadOutcome downloadMinutes(std::string_view sizeText, std::string_view speedText) {
  // Both texts are read before either is judged, so a speed that is not a number fails even
  // when the size alone would give "0".
  const std::optional<double> size = strictNumber(sizeText);
  if (!size) return fails(FailureReason::notANumber, {.size = true});
  const std::optional<double> speed = strictNumber(speedText);
  if (!speed) return fails(FailureReason::notANumber, {.speed = true});

  if (!(*size > 0 && *speed > 0)) return integerText(0);

  // A number beyond the doubles cannot be divided by or into, whatever the other one is.
  const DownloadInputs beyondDoubles{std::isinf(*size), std::isinf(*speed)};
  if (beyondDoubles != DownloadInputs{}) return fails(FailureReason::tooLarge, beyondDoubles);

  // Three roundings in this order, each checked: size * 1024 can overflow where the final
  // quotient would fit, and a tiny speed can make the quotient overflow.
  const double kilobytes = *size * kilobytesPerMegabyte;
  if (!std::isfinite(kilobytes)) return fails(FailureReason::tooLarge, {.size = true});
  const double seconds = kilobytes / *speed;
  if (!std::isfinite(seconds)) return fails(FailureReason::tooLarge, {.size = true, .speed = true});
  const double minutes = seconds / secondsPerMinute;
  return numberText(minutes);
}

std::string sizeFromPosition(std::int16_t position) { return positionText(position, 10); }

std::string speedFromPosition(std::int16_t position) { return positionText(position, 1000); }
