#include "no_window_notice.h"

#include <windows.h>
#include <QString>
#include <cstdio>

void tellNoWindow(const std::string& line) {
  std::fputs(("internet-cost: " + line + "\n").c_str(), stderr);
  const QString text = QString::fromStdString(line);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Internet Cost",
              MB_OK | MB_ICONERROR);
}
