// Writes the program's picture and icons into the folder given, the same bytes on every run.
// Their copies under assets/ are made by this program and must be remade by it, never edited.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "background.h"
#include "encoders.h"
#include "icon.h"

namespace {

void write(const std::filesystem::path& path, const char* data, std::size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(data, static_cast<std::streamsize>(size));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void write(const std::filesystem::path& path, const Bytes& bytes) {
  write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// PNG is Qt's to write: 8-bit RGBA, as the image holds it.
void writePng(const std::filesystem::path& path, const RgbaImage& image) {
  QImage rgba(image.width, image.height, QImage::Format_RGBA8888);
  // Stated, so that the file does not follow what Qt takes for the screen's resolution.
  constexpr int dotsPerMetreAt96Dpi = 3780;
  rgba.setDotsPerMeterX(dotsPerMetreAt96Dpi);
  rgba.setDotsPerMeterY(dotsPerMetreAt96Dpi);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(rgba.scanLine(y), &image.pixels[static_cast<std::size_t>(y * image.width)],
                static_cast<std::size_t>(image.width) * sizeof(Rgba));
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !rgba.save(&buffer, "PNG"))
    throw std::runtime_error("cannot encode " + path.string());
  write(path, png.constData(), static_cast<std::size_t>(png.size()));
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
    // The hicolor theme's sizes: the menus' 16 to 48, and 64 to 256 for application grids and
    // software centres, and a scalable one for whatever else a desktop draws.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      writePng(out / "icons" / folder / "internet-cost.png", drawIcon(size));
    }
    const std::string svg = iconSvg();
    write(out / "icons" / "scalable" / "internet-cost.svg", svg.data(), svg.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
