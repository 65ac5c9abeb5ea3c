// Reads a program's version resource as Windows reads it for the file's properties: the first
// language and code page of \VarFileInfo\Translation name the block of strings it shows. Prints
// the translation, the strings a person sees and the fixed version, one a line; says which is
// missing otherwise.
//
// usage: version_resource.exe PROGRAM.exe

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fputs("usage: version_resource.exe PROGRAM.exe\n", stderr);
    return 2;
  }
  const wchar_t* program = argv[1];
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) {
    std::printf("no version resource (error %lu)\n", GetLastError());
    return 1;
  }
  std::vector<unsigned char> resource(size);
  if (!GetFileVersionInfoW(program, 0, size, resource.data())) {
    std::printf("the version resource cannot be read (error %lu)\n", GetLastError());
    return 1;
  }

  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    std::puts("no \\VarFileInfo\\Translation");
    return 1;
  }
  wchar_t block[32];
  std::swprintf(block, 32, L"\\StringFileInfo\\%04x%04x\\", translations[0].language,
                translations[0].codePage);
  std::printf("Translation %s\n", utf8(block).c_str());

  int missing = 0;
  for (const wchar_t* name :
       {L"ProductName", L"FileDescription", L"ProductVersion", L"FileVersion"}) {
    wchar_t* value = nullptr;
    if (VerQueryValueW(resource.data(), (std::wstring(block) + name).c_str(),
                       reinterpret_cast<void**>(&value), &length) &&
        length > 0) {
      std::printf("%s %s\n", utf8(name).c_str(), utf8(value).c_str());
    } else {
      std::printf("no %s in %s\n", utf8(name).c_str(), utf8(block).c_str());
      ++missing;
    }
  }

  VS_FIXEDFILEINFO* fixed = nullptr;
  if (!VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    std::puts("no fixed version");
    return 1;
  }
  std::printf("fixed FileVersion %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
              unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
              unsigned{LOWORD(fixed->dwFileVersionLS)});
  return missing == 0 ? 0 : 1;
}
