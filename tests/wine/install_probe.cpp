// What the installer left, read under Wine the way Windows itself reads it: a shortcut through
// the shell's IShellLink, the uninstall entry through the registry, and a command line as
// Settings > Apps runs it. Everything is printed in UTF-8, one "name=value" a line.
//
//   install_probe shortcut NAME      the Start menu's NAME.lnk: its target, arguments, working
//                                    folder and icon
//   install_probe entry KEY          every value of HKEY_CURRENT_USER\KEY, by name; status 3
//                                    when there is no such key
//   install_probe folders            the user's local application data and Start menu folders
//   install_probe run COMMAND-LINE   runs it, waits, and ends with its exit status
#include <windows.h>
//
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

void print(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void printLine(const std::wstring& name, const std::wstring& value) {
  print(name + L"=" + value + L"\n");
}

int failure(const std::wstring& what) {
  print(what + L"\n");
  return 1;
}

std::wstring knownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  return result;
}

int showShortcut(const std::wstring& name) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return failure(L"no COM");
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  const std::wstring path = knownFolder(FOLDERID_Programs) + L"\\" + name + L".lnk";
  if (FAILED(
          CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
      FAILED(link->QueryInterface(IID_PPV_ARGS(&file))) ||
      FAILED(file->Load(path.c_str(), STGM_READ))) {
    return failure(L"cannot read the shortcut " + path);
  }
  wchar_t text[MAX_PATH * 2] = {};
  int icon = 0;
  link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
  printLine(L"target", text);
  link->GetArguments(text, MAX_PATH * 2);
  printLine(L"arguments", text);
  link->GetWorkingDirectory(text, MAX_PATH * 2);
  printLine(L"folder", text);
  link->GetIconLocation(text, MAX_PATH * 2, &icon);
  printLine(L"icon", std::wstring(text) + L"," + std::to_wstring(icon));
  file->Release();
  link->Release();
  return 0;
}

int showEntry(const std::wstring& key) {
  HKEY entry = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &entry) != ERROR_SUCCESS) {
    print(L"no key HKEY_CURRENT_USER\\" + key + L"\n");
    return 3;
  }
  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameSize = 256;
    DWORD type = 0;
    BYTE data[4096];
    DWORD dataSize = sizeof data;
    if (RegEnumValueW(entry, index, name, &nameSize, nullptr, &type, data, &dataSize) !=
        ERROR_SUCCESS) {
      break;
    }
    std::wstring value;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      value.assign(reinterpret_cast<const wchar_t*>(data), dataSize / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.pop_back();
    } else if (type == REG_DWORD) {
      DWORD number = 0;
      std::copy(data, data + sizeof number, reinterpret_cast<BYTE*>(&number));
      value = L"dword:" + std::to_wstring(number);
    } else {
      value = L"type " + std::to_wstring(type);
    }
    values.emplace_back(name, value);
  }
  RegCloseKey(entry);
  std::sort(values.begin(), values.end());
  for (const auto& [name, value] : values) printLine(name, value);
  return 0;
}

int run(std::wstring commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return failure(L"cannot run " + commandLine + L": error " + std::to_wstring(GetLastError()));
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

}  // namespace

int main() {
  // Lines end in \n alone, as the shell that reads them expects.
  _setmode(_fileno(stdout), _O_BINARY);
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring what = count > 1 ? arguments[1] : L"";
  const std::wstring operand = count > 2 ? arguments[2] : L"";
  LocalFree(arguments);
  if (what == L"shortcut" && count == 3) return showShortcut(operand);
  if (what == L"entry" && count == 3) return showEntry(operand);
  if (what == L"run" && count == 3) return run(operand);
  if (what == L"folders" && count == 2) {
    printLine(L"local-app-data", knownFolder(FOLDERID_LocalAppData));
    printLine(L"start-menu", knownFolder(FOLDERID_Programs));
    return 0;
  }
  return failure(L"usage: install_probe shortcut NAME | entry KEY | folders | run COMMAND-LINE");
}
