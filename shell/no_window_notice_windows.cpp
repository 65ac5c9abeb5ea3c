#include "no_window_notice.h"

#include <windows.h>
#include <QString>
#include <cstdio>
#include <cwchar>

namespace {

HHOOK dialogRefusal = nullptr;

// A message box is a dialog of the system's dialog class, #32770, named by its atom or its name.
bool isDialogClass(LPCWSTR name) {
  return IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) == 32770
                              : std::wcscmp(name, L"#32770") == 0;
}

// While the application object is made, no dialog is Qt's but its box of advice.
LRESULT CALLBACK refuseDialogs(int code, WPARAM window, LPARAM details) {
  if (code == HCBT_CREATEWND &&
      isDialogClass(reinterpret_cast<const CBT_CREATEWNDW*>(details)->lpcs->lpszClass))
    return 1;
  return CallNextHookEx(nullptr, code, window, details);
}

}  // namespace

void holdToolkitNotice() {
  if (!dialogRefusal)
    dialogRefusal = SetWindowsHookExW(WH_CBT, refuseDialogs, nullptr, GetCurrentThreadId());
}

void releaseToolkitNotice() {
  if (dialogRefusal) UnhookWindowsHookEx(dialogRefusal);
  dialogRefusal = nullptr;
}

void tellNoWindow(const std::string& line) {
  releaseToolkitNotice();
  std::fputs(("internet-cost: " + line + "\n").c_str(), stderr);
  const QString text = QString::fromStdString(line);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Internet Cost",
              MB_OK | MB_ICONERROR);
}
