#include "encoders.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void putLe16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putLe32(Bytes& out, std::uint32_t value) {
  putLe16(out, value & 0xffffu);
  putLe16(out, value >> 16);
}

void putBe32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putBitmapInfoHeader(Bytes& out, int width, int height, int bitsPerPixel,
                         std::uint32_t compression, std::uint32_t imageSize,
                         std::uint32_t pixelsPerMetre, std::uint32_t coloursUsed) {
  putLe32(out, 40);
  putLe32(out, static_cast<std::uint32_t>(width));
  putLe32(out, static_cast<std::uint32_t>(height));
  putLe16(out, 1);
  putLe16(out, static_cast<std::uint32_t>(bitsPerPixel));
  putLe32(out, compression);
  putLe32(out, imageSize);
  putLe32(out, pixelsPerMetre);
  putLe32(out, pixelsPerMetre);
  putLe32(out, coloursUsed);
  putLe32(out, 0);
}

void putPalette(Bytes& out, const std::vector<Rgb>& palette, std::size_t entries) {
  for (std::size_t i = 0; i < entries; ++i) {
    const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
    out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
  }
}

// Runs of three or more equal pixels are encoded; what lies between them goes in absolute runs,
// except stretches of one or two pixels, which absolute mode cannot hold (0 1 and 0 2 are escapes).
void putRle8Row(Bytes& out, const std::uint8_t* row, int width) {
  const auto runAt = [&](int x) {
    int run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
    return run;
  };
  int x = 0;
  while (x < width) {
    const int run = runAt(x);
    if (run >= 3) {
      out.insert(out.end(), {static_cast<std::uint8_t>(run), row[x]});
      x += run;
      continue;
    }
    int end = x;
    while (end < width && end - x < 255 && (end == x || runAt(end) < 3)) ++end;
    const int count = end - x;
    if (count < 3) {
      while (x < end) {
        const int shortRun = std::min(runAt(x), end - x);
        out.insert(out.end(), {static_cast<std::uint8_t>(shortRun), row[x]});
        x += shortRun;
      }
      continue;
    }
    out.insert(out.end(), {0, static_cast<std::uint8_t>(count)});
    out.insert(out.end(), row + x, row + end);
    if (count % 2 != 0) out.push_back(0);
    x = end;
  }
  out.insert(out.end(), {0, 0});
}

constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;

std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xffu] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::uint32_t adler32(const Bytes& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void putPngChunk(Bytes& out, std::string_view type, const Bytes& data) {
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(out.data() + typeStart, out.size() - typeStart));
}

Bytes zlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    putLe16(out, static_cast<std::uint32_t>(length));
    putLe16(out, static_cast<std::uint32_t>(~length & 0xffffu));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  putBe32(out, adler32(raw));
  return out;
}

std::size_t rowBytes(int width, int bitsPerPixel) {
  return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

Bytes iconBitmap(const IconImage& icon) {
  const IndexedImage& image = icon.image;
  const std::size_t colourRow = rowBytes(image.width, icon.bitsPerPixel);
  const std::size_t maskRow = rowBytes(image.width, 1);
  const std::size_t bitsSize = (colourRow + maskRow) * static_cast<std::size_t>(image.height);

  Bytes out;
  // The height counts the colour bitmap and the mask together.
  putBitmapInfoHeader(out, image.width, image.height * 2, icon.bitsPerPixel, 0,
                      static_cast<std::uint32_t>(bitsSize), 0, 0);
  putPalette(out, image.palette, std::size_t{1} << icon.bitsPerPixel);
  const int perByte = 8 / icon.bitsPerPixel;
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(colourRow, 0);
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * image.width + x);
      const int shift = 8 - icon.bitsPerPixel * (x % perByte + 1);
      row[static_cast<std::size_t>(x / perByte)] |=
          static_cast<std::uint8_t>(image.pixels[i] << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(maskRow, 0);
    for (int x = 0; x < image.width; ++x) {
      if (icon.transparent[static_cast<std::size_t>(y * image.width + x)]) {
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

Bytes encodeBmpRle8(const IndexedImage& image) {
  Bytes bits;
  for (int y = image.height - 1; y >= 0; --y) {
    putRle8Row(bits, &image.pixels[static_cast<std::size_t>(y * image.width)], image.width);
  }
  bits.insert(bits.end(), {0, 1});

  constexpr std::uint32_t kBitsOffset = 14 + 40 + 256 * 4;
  constexpr std::uint32_t kBiRle8 = 1;
  Bytes out{'B', 'M'};
  putLe32(out, kBitsOffset + static_cast<std::uint32_t>(bits.size()));
  putLe32(out, 0);
  putLe32(out, kBitsOffset);
  putBitmapInfoHeader(out, image.width, image.height, 8, kBiRle8,
                      static_cast<std::uint32_t>(bits.size()), kPixelsPerMetreAt96Dpi, 256);
  putPalette(out, image.palette, 256);
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

Bytes encodeIco(const std::vector<IconImage>& images) {
  std::vector<Bytes> bitmaps;
  for (const IconImage& icon : images) bitmaps.push_back(iconBitmap(icon));

  Bytes out;
  putLe16(out, 0);
  putLe16(out, 1);
  putLe16(out, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& icon = images[i];
    // A width or height of 256 would be written as 0; ours are all smaller.
    out.push_back(static_cast<std::uint8_t>(icon.image.width));
    out.push_back(static_cast<std::uint8_t>(icon.image.height));
    out.push_back(static_cast<std::uint8_t>(1u << icon.bitsPerPixel));
    out.push_back(0);
    putLe16(out, 1);
    putLe16(out, static_cast<std::uint32_t>(icon.bitsPerPixel));
    putLe32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    putLe32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const Bytes& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}

Bytes encodePng(const RgbaImage& image) {
  Bytes header;
  putBe32(header, static_cast<std::uint32_t>(image.width));
  putBe32(header, static_cast<std::uint32_t>(image.height));
  constexpr std::uint8_t kBitDepth = 8;
  constexpr std::uint8_t kColourTypeRgba = 6;
  header.insert(header.end(), {kBitDepth, kColourTypeRgba, 0, 0, 0});

  Bytes raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }

  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  putPngChunk(out, "IHDR", header);
  putPngChunk(out, "IDAT", zlibStored(raw));
  putPngChunk(out, "IEND", {});
  return out;
}
