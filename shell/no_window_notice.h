#pragma once

#include <string>

// Says why the program could open no window, where a person will see it: on standard error on
// Linux, where the program is started from a terminal or a desktop that logs it; in a message box
// as well on Windows, where a windowed program has no standard error anyone reads.
void tellNoWindow(const std::string& line);

// Qt for Windows opens a message box of its own just before it gives up for want of a platform
// plugin, which sends the person to reinstall (init_platform in qguiapplication.cpp, Qt 6.4 and
// 6.8). While the application object is made that box is held back, so that the one the person
// sees is tellNoWindow's; elsewhere these do nothing.
void holdToolkitNotice();
void releaseToolkitNotice();
