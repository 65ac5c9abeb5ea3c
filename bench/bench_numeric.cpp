// Time per call of the number conversions against the C library doing the same job on the same
// inputs in the same run: numberText against snprintf("%.15g"), leadingNumber and strictNumber
// against strtod. Build it optimised (the release preset) or the figures mean little.

#include <algorithm>
#include <bit>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numeric_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fixed so that runs compare.
constexpr std::uint64_t seed = 20261213;
constexpr int inputCount = 4096;
constexpr int rounds = 9;
constexpr auto roundLength = std::chrono::milliseconds(40);

// Keeps the compiler from dropping a call whose result is otherwise unused.
volatile std::size_t sink;

template <typename Input>
struct InputGroup {
  const char* name;
  std::vector<Input> inputs;
};

// The generators draw each number in a statement of its own, so that every compiler makes the
// same inputs (the order in which function arguments are evaluated is theirs to choose).
double below(std::mt19937_64& random, std::uint64_t bound) {
  return static_cast<double>(random() % bound);
}

double cost(std::mt19937_64& random) {
  static const double rates[] = {0.01,  0.009, 0.0075, 0.0085, 0.02, 0.018,
                                 0.015, 0.017, 0.04,   0.036,  0.03, 0.034};
  static const double charges[] = {0.05, 0.045, 0.0375, 0.0425};
  const double minutes = below(random, 600);
  const double rate = rates[random() % std::size(rates)];
  return minutes * rate + charges[random() % std::size(charges)];
}

// From the scroll bars' steps: a tenth of a megabyte and a thousandth of a kilobyte a second.
double downloadTime(std::mt19937_64& random) {
  const double size = (1 + below(random, 250)) / 10;
  const double speed = (1 + below(random, 5600)) / 1000;
  return size * 1024 / speed / 60;
}

// What the windows write: costs, download times and, for the rest of the range, doubles from
// any bit pattern.
std::vector<InputGroup<double>> valuesToWrite() {
  std::mt19937_64 random(seed);
  std::vector<InputGroup<double>> groups = {
      {"costs", {}}, {"download times", {}}, {"any doubles", {}}};
  for (int i = 0; i < inputCount; ++i) {
    groups[0].inputs.push_back(cost(random));
    groups[1].inputs.push_back(downloadTime(random));
    double value;
    do value = std::bit_cast<double>(random());
    while (!std::isfinite(value));
    groups[2].inputs.push_back(value);
  }
  return groups;
}

// What the windows read: numbers as typed ("90", "0.02", "1.5"), as the program writes them
// back, and long decimals; all plain, so that strtod reads exactly what ours do.
std::vector<InputGroup<std::string>> textsToRead() {
  std::mt19937_64 random(seed);
  std::vector<InputGroup<std::string>> groups = {
      {"as typed", {}}, {"as written", {}}, {"long decimals", {}}};
  char buffer[64];
  for (int i = 0; i < inputCount; ++i) {
    if (i % 2 == 0) {
      std::snprintf(buffer, sizeof buffer, "%.0f", below(random, 1000));
    } else {
      const int decimals = 1 + static_cast<int>(below(random, 3));
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, below(random, 100000) / 1000);
    }
    groups[0].inputs.emplace_back(buffer);
    groups[1].inputs.push_back(numberText(i % 2 == 0 ? cost(random) : downloadTime(random)));
    // Up to twenty digits, from thousandths to billions.
    const int decimals = static_cast<int>(below(random, 12));
    const double fraction = std::ldexp(static_cast<double>(random() >> 11), -53);
    const double scale = std::pow(10.0, below(random, 13) - 3);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, fraction * scale);
    groups[2].inputs.emplace_back(buffer);
  }
  return groups;
}

// All groups shuffled together, as a window's inputs would come.
template <typename Input>
InputGroup<Input> mixOf(const std::vector<InputGroup<Input>>& groups) {
  InputGroup<Input> mix{"mix", {}};
  for (const InputGroup<Input>& group : groups) {
    mix.inputs.insert(mix.inputs.end(), group.inputs.begin(), group.inputs.end());
  }
  std::shuffle(mix.inputs.begin(), mix.inputs.end(), std::mt19937_64(seed));
  return mix;
}

// One round: every input over and over for a fixed time, in nanoseconds per call.
template <typename Inputs, typename Call>
double nanosecondsPerCall(const Inputs& inputs, Call call) {
  std::size_t calls = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point now = start;
  do {
    for (const auto& input : inputs) sink = sink + call(input);
    calls += inputs.size();
    now = Clock::now();
  } while (now - start < roundLength);
  return std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(calls);
}

std::size_t bits(double value) {
  return static_cast<std::size_t>(std::bit_cast<std::uint64_t>(value));
}

// One line a group: ours, the C library's, and the ratio of the two.
template <typename Input, typename Ours, typename Theirs>
void compare(const char* title, std::vector<InputGroup<Input>> groups, Ours ours, Theirs theirs) {
  std::printf("\n%-38s %8s %8s %8s\n", title, "ours", "C", "ratio");
  groups.push_back(mixOf(groups));
  for (const InputGroup<Input>& group : groups) {
    // Rounds alternate so that both sides meet the same disturbances; the fastest round of
    // each is the one least disturbed.
    double oursNs = 1e30;
    double theirsNs = 1e30;
    for (int round = 0; round < rounds; ++round) {
      oursNs = std::min(oursNs, nanosecondsPerCall(group.inputs, ours));
      theirsNs = std::min(theirsNs, nanosecondsPerCall(group.inputs, theirs));
    }
    std::printf("  %-36s %8.1f %8.1f %8.2f\n", group.name, oursNs, theirsNs, oursNs / theirsNs);
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C");
  const std::vector<InputGroup<double>> values = valuesToWrite();
  const std::vector<InputGroup<std::string>> texts = textsToRead();

  // The readers must agree with strtod on these texts, or the comparison is of different work.
  for (const InputGroup<std::string>& group : texts) {
    for (const std::string& text : group.inputs) {
      const double expected = std::strtod(text.c_str(), nullptr);
      if (leadingNumber(text) != expected || strictNumber(text) != expected) {
        std::fprintf(stderr, "\"%s\" reads differently from strtod\n", text.c_str());
        return EXIT_FAILURE;
      }
    }
  }

  std::printf("%d inputs a group; nanoseconds a call, fastest of %d rounds of %lld ms\n",
              inputCount, rounds, static_cast<long long>(roundLength.count()));

  const auto strtodCall = [](const std::string& text) {
    return bits(std::strtod(text.c_str(), nullptr));
  };
  compare(
      "numberText against snprintf(\"%.15g\")", values,
      [](double value) { return numberText(value).size(); },
      [](double value) {
        char buffer[32];
        return static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.15g", value));
      });
  compare(
      "leadingNumber against strtod", texts,
      [](const std::string& text) { return bits(leadingNumber(text)); }, strtodCall);
  compare(
      "strictNumber against strtod", texts,
      [](const std::string& text) { return bits(strictNumber(text).value_or(0)); }, strtodCall);
  return EXIT_SUCCESS;
}
