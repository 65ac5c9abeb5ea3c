/*
 * Encodes indexed images as the bytes of a BMP or an ICO file, appending to a byte vector low byte
 * first, whatever the machine's own order. Both formats share the info header and palette writers
 * and differ in their pixels: the BMP's are run-length encoded, the icon's packed at its own depth
 * and followed by a one-bit mask. Each encoder makes its bitmap data before the headers that go in
 * front, because those state its size and place.
 */
#include "encoders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Bits above the low sixteen are dropped: 3780 (0x0EC4) goes out as C4 0E.
void putLe16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putLe32(Bytes& out, std::uint32_t value) {
  putLe16(out, value & 0xffffu);
  putLe16(out, value >> 16);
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

// Writes exactly `entries` colours, padding a short palette with black, since the pixel data's
// place is reckoned from the full table.
void putPalette(Bytes& out, const std::vector<Rgb>& palette, std::size_t entries) {
  for (std::size_t i = 0; i < entries; ++i) {
    const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
    out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
  }
}

// Runs of three or more equal pixels are encoded; what lies between them goes in absolute runs,
// except stretches of one or two pixels, which absolute mode cannot hold (0 1 and 0 2 are escapes).
void putRle8Row(Bytes& out, const std::uint8_t* row, int width) {
  // A run stops at 255, the most its count byte can hold; a longer one continues as a new run.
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
    // The stretch ends where a run of three begins, so that run is encoded on the next pass.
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
    // Absolute runs are padded to an even length: 5 6 7 becomes 00 03 05 06 07 00.
    out.insert(out.end(), {0, static_cast<std::uint8_t>(count)});
    out.insert(out.end(), row + x, row + end);
    if (count % 2 != 0) out.push_back(0);
    x = end;
  }
  out.insert(out.end(), {0, 0});
}

constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;

// Rows fill whole 32-bit words: 16 pixels take 8 bytes at 4 bits each, and 4 bytes in the mask.
std::size_t rowBytes(int width, int bitsPerPixel) {
  return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// The depth must divide 8, and `transparent` needs an entry for each pixel.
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
  // Both bitmaps are stored bottom row first, the colour bitmap before the mask; they are laid
  // out zeroed, then each pixel sets its bits in place.
  const std::size_t bitsStart = out.size();
  out.resize(bitsStart + bitsSize, 0);
  std::uint8_t* const colourBits = out.data() + bitsStart;
  std::uint8_t* const maskBits = colourBits + colourRow * static_cast<std::size_t>(image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto storedRow = static_cast<std::size_t>(image.height - 1 - y);
    std::uint8_t* const colour = colourBits + storedRow * colourRow;
    std::uint8_t* const mask = maskBits + storedRow * maskRow;
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * image.width + x);
      // The leftmost pixel takes the highest bits: at 4 bits, shifts alternate 4, 0. An index too
      // large for the depth would spill into its neighbour's bits.
      const int shift = 8 - icon.bitsPerPixel * (x % perByte + 1);
      colour[x / perByte] |= static_cast<std::uint8_t>(image.pixels[i] << shift);
      if (icon.transparent[i]) mask[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
  }
  return out;
}

}  // namespace

Bytes encodeBmpRle8(const IndexedImage& image) {
  Bytes bits;
  for (int y = image.height - 1; y >= 0; --y) {
    putRle8Row(bits, &image.pixels[static_cast<std::size_t>(y * image.width)], image.width);
  }
  // Ends the bitmap, after the last row's own end-of-line mark.
  bits.insert(bits.end(), {0, 1});

  // File header, info header and 256 four-byte palette entries: 1078 bytes.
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
  // The first bitmap follows the directory: with two images, at 6 + 32 = 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& icon = images[i];
    // A width or height of 256 would be written as 0; ours are all smaller.
    out.push_back(static_cast<std::uint8_t>(icon.image.width));
    out.push_back(static_cast<std::uint8_t>(icon.image.height));
    // At 8 bits the count of 256 wraps to 0, which the format reads as 256 or more; at 4 bits it
    // is 16.
    out.push_back(static_cast<std::uint8_t>(1u << icon.bitsPerPixel));
    out.push_back(0);
    putLe16(out, 1);
    putLe16(out, static_cast<std::uint32_t>(icon.bitsPerPixel));
    putLe32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    putLe32(out, offset);
    // Offsets hold only while the bitmaps are appended below in this same order, without gaps.
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  for (const Bytes& bitmap : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}
