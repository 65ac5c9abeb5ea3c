#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One measured start of a command: from just before its exec to the first paint of its window,
// and the most memory it held until it was stopped.
struct StartSample {
  double milliseconds = 0;
  long peakKib = 0;
  // When the window was created and mapped, to tell the toolkit's and program's set-up apart
  // from the first paint.
  double createdMilliseconds = 0;
  double mappedMilliseconds = 0;
  // Processor time (user and system) until it was stopped: on a busy machine it wavers less
  // than the time on the clock.
  double cpuMilliseconds = 0;
};

struct CommandResults {
  std::string name;
  std::vector<StartSample> samples;  // warm-up runs already left out
  int failures = 0;
};

double median(std::vector<double> values);

// The table of medians, with the program's ratio against every other command, and how the
// program stands against its targets. Nothing here decides a pass or a failure.
void printReport(std::FILE* out, const std::vector<CommandResults>& results,
                 const std::string& programName, const std::string& floorName);
