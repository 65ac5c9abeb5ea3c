// Turns the committed picture, a BMP of 8 bits a pixel compressed with BI_RLE8 as make_assets
// writes it, into a C++ source holding its pixels decoded, so that the program shows the picture
// without decoding it at start-up. The BMP stays the one source of the picture.
//
// usage: picture_pixels BMP OUTPUT.cpp NAME
// NAME is an array of 32-bit pixels 0xffRRGGBB, rows top to bottom (Qt's Format_RGB32, which an X
// screen of 24 or 32 bits paints from as it is); NAMEWidth and NAMEHeight give its size.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colours;  // 0xffRRGGBB
  std::vector<std::uint8_t> indexes;   // rows top to bottom
};

std::uint32_t le(const Bytes& bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw std::runtime_error("BMP cut short");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Reads only the kind of file make_assets writes, and refuses any other rather than guess.
Picture decodeRle8Bmp(const Bytes& file) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') throw std::runtime_error("not a BMP");
  const std::uint32_t bitsOffset = le(file, 10, 4);
  if (le(file, 14, 4) != 40) throw std::runtime_error("not a BITMAPINFOHEADER");
  Picture picture;
  picture.width = static_cast<std::int32_t>(le(file, 18, 4));
  picture.height = static_cast<std::int32_t>(le(file, 22, 4));
  if (picture.width <= 0 || picture.height <= 0) throw std::runtime_error("not a bottom-up BMP");
  if (le(file, 28, 2) != 8 || le(file, 30, 4) != 1) throw std::runtime_error("not BI_RLE8");
  std::uint32_t colourCount = le(file, 46, 4);
  if (colourCount == 0 || colourCount > 256) colourCount = 256;
  for (std::uint32_t i = 0; i < colourCount; ++i) {
    const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
    picture.colours.push_back(0xff000000u | le(file, at + 2, 1) << 16 | le(file, at + 1, 1) << 8 |
                              le(file, at, 1));
  }

  const auto width = static_cast<std::size_t>(picture.width);
  picture.indexes.assign(width * static_cast<std::size_t>(picture.height), 0);
  std::size_t at = bitsOffset;
  std::size_t x = 0;
  int fileRow = 0;  // from the bottom
  const auto put = [&](std::uint8_t index) {
    if (x >= width || fileRow >= picture.height) throw std::runtime_error("RLE8 run past the edge");
    if (index >= colourCount) throw std::runtime_error("colour index past the colour table");
    picture.indexes[static_cast<std::size_t>(picture.height - 1 - fileRow) * width + x++] = index;
  };
  while (true) {
    const auto count = static_cast<std::uint8_t>(le(file, at, 1));
    const auto value = static_cast<std::uint8_t>(le(file, at + 1, 1));
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {
      // Every row is written whole: a short row would leave pixels no one chose.
      if (x != width) throw std::runtime_error("RLE8 row shorter than the picture");
      x = 0;
      ++fileRow;
    } else if (value == 1) {
      if (x != 0) throw std::runtime_error("RLE8 row shorter than the picture");
      break;
    } else if (value == 2) {
      throw std::runtime_error("RLE8 delta escapes are not written by make_assets");
    } else {
      for (int i = 0; i < value; ++i) put(static_cast<std::uint8_t>(le(file, at++, 1)));
      at += value % 2;
    }
  }
  if (fileRow != picture.height) throw std::runtime_error("RLE8 data ends before the last row");
  return picture;
}

void writePixels(std::ofstream& out, const std::string& name, const Picture& picture) {
  out << "alignas(16) extern const std::uint32_t " << name << "[];\n"
      << "alignas(16) const std::uint32_t " << name << '[' << picture.indexes.size() << "] = {";
  char item[16];
  for (std::size_t i = 0; i < picture.indexes.size(); ++i) {
    std::snprintf(item, sizeof item, "0x%08x,", picture.colours[picture.indexes[i]]);
    out << (i % 12 == 0 ? "\n" : " ") << item;
  }
  out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s BMP OUTPUT.cpp NAME\n", argv[0]);
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Picture picture = decodeRle8Bmp(file);
    const std::string name = argv[3];

    std::ofstream out(argv[2], std::ios::trunc);
    const std::string source = argv[1];
    out << "// Written by picture_pixels from " << source.substr(source.find_last_of('/') + 1)
        << "; not to be edited.\n"
        << "#include <cstdint>\n\n"
        << "extern const int " << name << "Width = " << picture.width << ";\n"
        << "extern const int " << name << "Height = " << picture.height << ";\n";
    writePixels(out, name, picture);
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "picture_pixels: %s\n", error.what());
    return 1;
  }
  return 0;
}
