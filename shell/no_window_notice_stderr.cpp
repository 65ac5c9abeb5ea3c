/*
 * Writes the line to standard error; holding does nothing.
 */
#include "no_window_notice.h"

#include <cstdio>

void tellNoWindow(const std::string& line) {
  // The joined temporary lives until fputs returns.
  std::fputs(("internet-cost: " + line + "\n").c_str(), stderr);
}

void holdToolkitNotice() {}
void releaseToolkitNotice() {}
