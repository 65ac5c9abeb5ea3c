// Writes the program's picture and icons into the folder given, the same bytes on every run.
// Their copies under assets/ are made by this program and must be remade by it, never edited.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "background.h"
#include "encoders.h"
#include "icon.h"

namespace {

void write(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    write(out / "background.bmp", encodeBmpRle8(drawBackground()));
    write(out / "internet-cost.ico",
          encodeIco({iconIn2Colours(32), iconIn16Colours(32), iconIn16Colours(16)}));
    for (const int size : {16, 32, 48}) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      write(out / "icons" / folder / "internet-cost.png", encodePng(drawIcon(size)));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
