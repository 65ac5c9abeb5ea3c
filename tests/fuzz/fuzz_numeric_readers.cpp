#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "fuzz_checks.h"
#include "numeric_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  requireReadersAgree(text);
  requireWritable(leadingNumber(text));
  if (const std::optional<double> strict = strictNumber(text)) requireWritable(*strict);

  // The same bytes as a double reach bit patterns that no text of a few digits does.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    requireWritable(value);
  }
  return 0;
}
