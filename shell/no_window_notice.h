#pragma once

#include <string>

// Says why the program could open no window, where a person will see it: on standard error on
// Linux, where the program is started from a terminal or a desktop that logs it; in a message box
// as well on Windows, where a windowed program has no standard error anyone reads.
void tellNoWindow(const std::string& line);
