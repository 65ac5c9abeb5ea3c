#pragma once

#include <compare>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  auto operator<=>(const Rgb&) const = default;
};

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
};

// Rows run top to bottom in every image; the writers turn them bottom-up where a format wants it.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;
};

// One image of an icon: square, 1 or 4 bits a pixel, and a mask where the desktop shows through.
struct IconImage {
  IndexedImage image;
  int bitsPerPixel = 4;
  std::vector<bool> transparent;
};
