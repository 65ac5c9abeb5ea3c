/*
 * Reduces each command's start samples to medians and prints them as a table, a breakdown of the
 * start-up time and a list of targets for one chosen command. printReport drives it all: find
 * picks out the program and the floor by name, and mediansOf condenses a command's samples through
 * median. A command without samples yields NaN, which passes through the ratios and makes every
 * comparison false, so its targets read as not met.
 */
#include "report.h"

#include <algorithm>
#include <cmath>

// Takes its own copy because sorting reorders the values. {4, 1, 3, 2} sorts to 1, 2, 3, 4, middle
// is 2, and the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
  // An empty list counts as even, so without this return middle - 1 would wrap round and index
  // outside the vector.
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

namespace {

// Fields start as NaN, not 0, so that a missing measurement can't pass for a very fast start.
struct Medians {
  double milliseconds = std::nan("");
  double cpuMilliseconds = std::nan("");
  double peakMib = std::nan("");
  double fastest = std::nan("");
  double slowest = std::nan("");
};

Medians mediansOf(const CommandResults& results) {
  std::vector<double> times;
  std::vector<double> peaks;
  std::vector<double> cpuTimes;
  for (const StartSample& sample : results.samples) {
    times.push_back(sample.milliseconds);
    cpuTimes.push_back(sample.cpuMilliseconds);
    peaks.push_back(static_cast<double>(sample.peakKib) / 1024.0);
  }
  Medians medians;
  medians.milliseconds = median(times);
  medians.peakMib = median(peaks);
  medians.cpuMilliseconds = median(cpuTimes);
  // On an empty range min_element returns end(), which must not be dereferenced; the two fields
  // then stay NaN.
  if (!times.empty()) {
    medians.fastest = *std::min_element(times.begin(), times.end());
    medians.slowest = *std::max_element(times.begin(), times.end());
  }
  return medians;
}

// Gives the first match as a pointer into results, valid only while that vector is unchanged, or
// null when no name matches.
const CommandResults* find(const std::vector<CommandResults>& results, const std::string& name) {
  for (const CommandResults& command : results) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

void printReport(std::FILE* out, const std::vector<CommandResults>& results,
                 const std::string& programName, const std::string& floorName) {
  const CommandResults* program = find(results, programName);
  const Medians programMedians = program ? mediansOf(*program) : Medians{};

  std::fprintf(out, "%-18s %5s %5s %10s %7s %7s %9s %10s %12s %12s\n", "command", "runs", "fails",
               "median ms", "min ms", "max ms", "median ms", "median MiB", "program/this",
               "program/this");
  std::fprintf(out, "%-18s %5s %5s %10s %7s %7s %9s %10s %12s %12s\n", "", "", "", "(start-up)", "",
               "", "(CPU)", "(peak RSS)", "(start-up)", "(peak RSS)");
  for (const CommandResults& command : results) {
    const Medians medians = mediansOf(command);
    std::fprintf(out, "%-18s %5zu %5d %10.1f %7.1f %7.1f %9.1f %10.1f", command.name.c_str(),
                 command.samples.size(), command.failures, medians.milliseconds, medians.fastest,
                 medians.slowest, medians.cpuMilliseconds, medians.peakMib);
    // Compared by address, so only the very entry the medians came from gets dashes. Elsewhere a
    // ratio below 1 favours the program: 120 ms against 150 ms prints 0.80.
    if (&command == program) {
      std::fprintf(out, " %12s %12s\n", "-", "-");
    } else {
      std::fprintf(out, " %12.2f %12.2f\n", programMedians.milliseconds / medians.milliseconds,
                   programMedians.peakMib / medians.peakMib);
    }
  }

  std::fprintf(out, "\nWhere the start-up goes (medians, ms from exec):\n");
  std::fprintf(out, "%-18s %15s %15s %15s\n", "command", "window created", "window mapped",
               "first paint");
  for (const CommandResults& command : results) {
    std::vector<double> created;
    std::vector<double> mapped;
    std::vector<double> painted;
    for (const StartSample& sample : command.samples) {
      created.push_back(sample.createdMilliseconds);
      mapped.push_back(sample.mappedMilliseconds);
      painted.push_back(sample.milliseconds);
    }
    // Each column has its own median, so the three figures in a row may come from different runs.
    std::fprintf(out, "%-18s %15.1f %15.1f %15.1f\n", command.name.c_str(), median(created),
                 median(mapped), median(painted));
  }

  if (!program) return;
  std::fprintf(out, "\nTargets for %s (shown, not enforced):\n", programName.c_str());
  if (const CommandResults* floor = find(results, floorName)) {
    const Medians floorMedians = mediansOf(*floor);
    const double timeRatio = programMedians.milliseconds / floorMedians.milliseconds;
    const double memoryRatio = programMedians.peakMib / floorMedians.peakMib;
    // The unrounded ratio is judged: 1.104 prints as 1.10 and is still not met.
    std::fprintf(out, "  start-up time at most 1.10 x %s: %.2f x, %s\n", floorName.c_str(),
                 timeRatio, verdict(timeRatio <= 1.10));
    std::fprintf(out, "  peak memory at most 1.10 x %s:   %.2f x, %s\n", floorName.c_str(),
                 memoryRatio, verdict(memoryRatio <= 1.10));
  }
  std::string slowerThan;
  bool anyPeer = false;
  for (const CommandResults& command : results) {
    if (&command == program || command.name == floorName) continue;
    anyPeer = true;
    // Negated rather than written as >=, so that a tie or a NaN on either side also counts as not
    // faster.
    if (!(programMedians.milliseconds < mediansOf(command).milliseconds)) {
      slowerThan += (slowerThan.empty() ? "" : ", ") + command.name;
    }
  }
  // With no peers slowerThan is empty too, which would read as met, so the line is left out.
  if (anyPeer) {
    std::fprintf(out, "  faster than every peer:               %s%s%s\n",
                 verdict(slowerThan.empty()), slowerThan.empty() ? "" : ", not faster than ",
                 slowerThan.c_str());
  }
  std::fprintf(out, "  start-up under 100 ms:                 %.1f ms, %s\n",
               programMedians.milliseconds, verdict(programMedians.milliseconds < 100));
}
