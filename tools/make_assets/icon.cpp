#include "icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>

#include "quantize.h"

namespace {

using i64 = std::int64_t;

// The design lives on a 16 x 16 grid, given here in quarter units; the strokes of the pound sign
// lie on whole units so that they fall on whole pixels at 16 px.
struct Grid {
  i64 size;
  i64 samples;  // a side, per pixel
  i64 at(i64 quarters) const { return quarters * samples * size / 2; }
};

struct Scheme {
  Rgb tileTop;
  Rgb tileBottom;
  Rgb rim;
  Rgb sign;
  Rgb signal;
};

constexpr Scheme kColour{{10, 22, 52}, {14, 52, 68}, {34, 86, 100}, {255, 128, 0}, {255, 176, 72}};
constexpr Scheme kMonochrome{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}};

bool inRect(i64 x, i64 y, const Grid& g, i64 left, i64 top, i64 right, i64 bottom) {
  return x >= g.at(left) && x < g.at(right) && y >= g.at(top) && y < g.at(bottom);
}

i64 squared(i64 v) { return v * v; }

// Distance check against a rounded square inset by `inset` quarters from the grid's edge.
bool inTile(i64 x, i64 y, const Grid& g, i64 inset) {
  const i64 radius = g.at(14 - inset);
  const i64 low = g.at(14);
  const i64 high = g.at(64 - 14);
  const i64 cx = std::clamp(x, low, high);
  const i64 cy = std::clamp(y, low, high);
  return squared(x - cx) + squared(y - cy) < squared(radius);
}

// The hook's centre sits on a pixel corner at 16 px, and the arcs share it: the sign sends them.
constexpr i64 kHookX = 24;
constexpr i64 kHookY = 32;

bool inPoundSign(i64 x, i64 y, const Grid& g) {
  if (inRect(x, y, g, 12, 32, 20, 48)) return true;  // stem
  if (inRect(x, y, g, 4, 36, 28, 44)) return true;   // cross-bar
  if (inRect(x, y, g, 4, 48, 44, 56)) return true;   // foot
  const i64 dx = x - g.at(kHookX);
  const i64 dy = y - g.at(kHookY);
  const i64 d2 = squared(dx) + squared(dy);
  return dy < 0 && d2 < squared(g.at(13)) && d2 >= squared(g.at(5));
}

// Two arcs about the hook, one unit wide each, from just below the level of its centre up to
// 50 degrees.
bool inSignal(i64 x, i64 y, const Grid& g) {
  const i64 dx = x - g.at(kHookX);
  const i64 dy = y - g.at(kHookY);
  if (dx <= 0 || 5 * dy > dx || 5 * -dy > 6 * dx) return false;
  const i64 d2 = squared(dx) + squared(dy);
  return (d2 >= squared(g.at(20)) && d2 < squared(g.at(24))) ||
         (d2 >= squared(g.at(30)) && d2 < squared(g.at(34)));
}

Rgb blend(Rgb a, Rgb b, i64 num, i64 den) {
  const auto channel = [&](int ca, int cb) {
    return static_cast<std::uint8_t>(ca + (cb - ca) * num / den);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Colour of one sample, or nothing outside the tile.
bool sample(i64 x, i64 y, const Grid& g, const Scheme& p, Rgb& out) {
  if (!inTile(x, y, g, 0)) return false;
  if (inPoundSign(x, y, g)) {
    out = p.sign;
  } else if (inSignal(x, y, g)) {
    out = p.signal;
  } else if (!inTile(x, y, g, 3)) {
    out = p.rim;
  } else {
    out = blend(p.tileTop, p.tileBottom, y, g.at(64));
  }
  return true;
}

RgbaImage render(int size, const Scheme& scheme) {
  // At 16 px smoothed edges only blur one-pixel strokes, so the smallest size is drawn crisp.
  const Grid g{size, size <= 16 ? 1 : 8};
  const i64 samples = g.samples;
  // Sample centres in the units of Grid::at, where a pixel is 32 * samples long.
  const auto centre = [samples](int pixel, i64 step) {
    return 16 * (2 * (pixel * samples + step) + 1);
  };
  RgbaImage image{size, size, std::vector<Rgba>(static_cast<std::size_t>(size * size))};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      i64 r = 0;
      i64 gr = 0;
      i64 b = 0;
      i64 covered = 0;
      for (i64 sy = 0; sy < samples; ++sy) {
        for (i64 sx = 0; sx < samples; ++sx) {
          Rgb c;
          if (!sample(centre(px, sx), centre(py, sy), g, scheme, c)) continue;
          r += c.r;
          gr += c.g;
          b += c.b;
          ++covered;
        }
      }
      Rgba& out = image.pixels[static_cast<std::size_t>(py * size + px)];
      if (covered == 0) continue;
      // Straight (not premultiplied) colour of the covered part, as PNG wants.
      out = {static_cast<std::uint8_t>((2 * r + covered) / (2 * covered)),
             static_cast<std::uint8_t>((2 * gr + covered) / (2 * covered)),
             static_cast<std::uint8_t>((2 * b + covered) / (2 * covered)),
             static_cast<std::uint8_t>((255 * covered * 2 + samples * samples) /
                                       (2 * samples * samples))};
    }
  }
  return image;
}

// Icon images have no partial transparency: a pixel is either drawn or left to the desktop.
constexpr int kOpaqueFrom = 128;

}  // namespace

RgbaImage drawIcon(int size) { return render(size, kColour); }

IconImage iconIn16Colours(int size) {
  const RgbaImage rgba = render(size, kColour);
  std::map<Rgb, std::uint32_t> histogram;
  for (const Rgba p : rgba.pixels) {
    if (p.a >= kOpaqueFrom) ++histogram[{p.r, p.g, p.b}];
  }
  // Entry 0 stays black: masked pixels must be black so that the desktop shows through unchanged.
  std::vector<Rgb> palette{{0, 0, 0}};
  for (const Rgb c : choosePalette(histogram, 15)) palette.push_back(c);

  IconImage icon{{size, size, palette, std::vector<std::uint8_t>(rgba.pixels.size())},
                 4,
                 std::vector<bool>(rgba.pixels.size())};
  // Black is kept for the mask, so drawn pixels choose among the other fifteen.
  const std::vector<Rgb> drawn(palette.begin() + 1, palette.end());
  for (std::size_t i = 0; i < rgba.pixels.size(); ++i) {
    const Rgba p = rgba.pixels[i];
    icon.transparent[i] = p.a < kOpaqueFrom;
    if (!icon.transparent[i]) {
      icon.image.pixels[i] = static_cast<std::uint8_t>(1 + nearestIndex(drawn, {p.r, p.g, p.b}));
    }
  }
  return icon;
}

IconImage iconIn2Colours(int size) {
  const RgbaImage rgba = render(size, kMonochrome);
  IconImage icon{
      {size, size, {{0, 0, 0}, {255, 255, 255}}, std::vector<std::uint8_t>(rgba.pixels.size())},
      1,
      std::vector<bool>(rgba.pixels.size())};
  for (std::size_t i = 0; i < rgba.pixels.size(); ++i) {
    const Rgba p = rgba.pixels[i];
    icon.transparent[i] = p.a < kOpaqueFrom;
    icon.image.pixels[i] = !icon.transparent[i] && p.r >= 128 ? 1 : 0;
  }
  return icon;
}

namespace {

// Appends each part in turn. (GCC 12 warns, wrongly, of overlapping copies in a literal + string.)
template <typename... Parts>
void append(std::string& out, const Parts&... parts) {
  (out.append(parts), ...);
}

std::string hex(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

std::string point(double x, double y) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f %.3f", x, y);
  return text;
}

// One of the signal's arcs as a ring sector about the hook, between the two edges inSignal keeps
// to: up to dx:dy = 5:-6, down to 5:1.
std::string signalArc(i64 inner, i64 outer) {
  const double upX = 5 / std::sqrt(61.0);
  const double upY = -6 / std::sqrt(61.0);
  const double downX = 5 / std::sqrt(26.0);
  const double downY = 1 / std::sqrt(26.0);
  const auto at = [](i64 radius, double x, double y) {
    return point(static_cast<double>(kHookX) + static_cast<double>(radius) * x,
                 static_cast<double>(kHookY) + static_cast<double>(radius) * y);
  };
  const std::string r = std::to_string(outer);
  const std::string q = std::to_string(inner);
  std::string arc;
  append(arc, "M", at(outer, upX, upY), "A", r, " ", r, " 0 0 1 ", at(outer, downX, downY));
  append(arc, "L", at(inner, downX, downY), "A", q, " ", q, " 0 0 0 ", at(inner, upX, upY), "Z");
  return arc;
}

}  // namespace

std::string iconSvg() {
  // In the quarter units of the raster design: 64 across, so one unit is a pixel at 64 px.
  const Scheme& p = kColour;
  std::string svg;
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" ",
         "viewBox=\"0 0 64 64\">\n");
  append(svg, "  <defs>\n", "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"64\" ",
         "gradientUnits=\"userSpaceOnUse\">\n");
  append(svg, "      <stop offset=\"0\" stop-color=\"", hex(p.tileTop), "\"/>\n");
  append(svg, "      <stop offset=\"1\" stop-color=\"", hex(p.tileBottom), "\"/>\n");
  append(svg, "    </linearGradient>\n", "  </defs>\n");
  append(svg, "  <rect width=\"64\" height=\"64\" rx=\"14\" fill=\"", hex(p.rim), "\"/>\n");
  append(svg, "  <rect x=\"3\" y=\"3\" width=\"58\" height=\"58\" rx=\"11\" ",
         "fill=\"url(#tile)\"/>\n");
  append(svg, "  <path fill=\"", hex(p.signal), "\" d=\"", signalArc(20, 24), signalArc(30, 34),
         "\"/>\n");
  append(svg, "  <g fill=\"", hex(p.sign), "\">\n");
  append(svg, "    <rect x=\"12\" y=\"32\" width=\"8\" height=\"16\"/>\n");
  append(svg, "    <rect x=\"4\" y=\"36\" width=\"24\" height=\"8\"/>\n");
  append(svg, "    <rect x=\"4\" y=\"48\" width=\"40\" height=\"8\"/>\n");
  append(svg, "    <path d=\"M11 32A13 13 0 0 1 37 32H29A5 5 0 0 0 19 32Z\"/>\n");
  append(svg, "  </g>\n", "</svg>\n");
  return svg;
}
