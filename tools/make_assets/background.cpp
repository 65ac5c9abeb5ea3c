#include "background.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "quantize.h"

namespace {

// All geometry is integer, in eighths of a pixel, so that every compiler draws the same bytes.
using i64 = std::int64_t;
constexpr i64 kSub = 8;
constexpr int kWidth = 390;
constexpr int kHeight = 375;
constexpr i64 kHorizon = 206 * kSub;
constexpr i64 kVanishingX = 340 * kSub;

// Colours in 1/256ths of a level, so that blends and sample averages keep their fractions.
struct Colour {
  i64 r = 0;
  i64 g = 0;
  i64 b = 0;
};

Colour level(int r, int g, int b) { return {r * 256, g * 256, b * 256}; }

Colour mix(Colour a, Colour b, i64 num, i64 den) {
  return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den,
          a.b + (b.b - a.b) * num / den};
}

i64 isqrt(i64 v) {
  if (v <= 0) return 0;
  i64 x = v;
  i64 y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + v / x) / 2;
  }
  return x;
}

struct Stop {
  i64 y;
  Colour colour;
};

Colour ramp(const std::vector<Stop>& stops, i64 y) {
  if (y <= stops.front().y) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (y <= stops[i].y) {
      return mix(stops[i - 1].colour, stops[i].colour, y - stops[i - 1].y,
                 stops[i].y - stops[i - 1].y);
    }
  }
  return stops.back().colour;
}

const std::vector<Stop>& skyStops() {
  static const std::vector<Stop> stops{{0, level(3, 7, 24)},
                                       {90 * kSub, level(6, 16, 40)},
                                       {165 * kSub, level(10, 36, 56)},
                                       {kHorizon, level(18, 60, 72)}};
  return stops;
}

const std::vector<Stop>& groundStops() {
  static const std::vector<Stop> stops{{kHorizon - 16 * kSub, level(9, 24, 34)},
                                       {kHorizon + 24 * kSub, level(6, 15, 24)},
                                       {kHeight * kSub, level(2, 6, 13)}};
  return stops;
}

// A low glow where the poles run out of sight, with faint rings about it, as if the line's signal
// were spreading over the sky.
Colour sky(i64 x, i64 y) {
  Colour c = ramp(skyStops(), y);
  const i64 dx = x - kVanishingX;
  const i64 dy = y - kHorizon;
  constexpr i64 kGlowRadius = 130 * kSub;
  const i64 stretched = isqrt(dx / 2 * (dx / 2) + dy * dy);  // twice as wide as high
  if (stretched < kGlowRadius) {
    const i64 g = kGlowRadius - stretched;
    const i64 strength = g * g / kGlowRadius;  // up to kGlowRadius
    c.r += 12 * 256 * strength / kGlowRadius;
    c.g += 16 * 256 * strength / kGlowRadius;
    c.b += 14 * 256 * strength / kGlowRadius;
  }
  const i64 distance = isqrt(dx * dx + dy * dy);
  constexpr i64 kRingWidth = 2 * kSub;
  for (i64 ring = 0; ring < 6; ++ring) {
    const i64 radius = (72 + 44 * ring) * kSub;
    const i64 off = distance > radius ? distance - radius : radius - distance;
    if (off >= kRingWidth) continue;
    const i64 strength = (kRingWidth - off) * (6 - ring);  // up to kRingWidth * 6
    c.r += 2 * 256 * strength / (kRingWidth * 6);
    c.g += 7 * 256 * strength / (kRingWidth * 6);
    c.b += 8 * 256 * strength / (kRingWidth * 6);
  }
  return c;
}

i64 hillHeight(i64 x) {
  struct Hill {
    i64 centre;
    i64 halfWidth;
    i64 height;
  };
  static constexpr std::array<Hill, 5> kHills{
      {{30, 120, 10}, {150, 90, 6}, {255, 130, 13}, {330, 60, 5}, {395, 100, 8}}};
  i64 best = 0;
  for (const Hill& hill : kHills) {
    const i64 d = x - hill.centre * kSub;
    const i64 w = hill.halfWidth * kSub;
    if (d <= -w || d >= w) continue;
    best = std::max(best, hill.height * kSub * (w * w - d * d) / (w * w));
  }
  return best;
}

// The plain, with a pale track beside the poles running to the same vanishing point.
Colour ground(i64 x, i64 y) {
  Colour c = ramp(groundStops(), y);
  if (y <= kHorizon) return c;
  const i64 scale = (y - kHorizon) * 1024 / (94 * kSub);
  const i64 left = kVanishingX - 250 * scale * kSub / 1024;
  const i64 right = kVanishingX - 200 * scale * kSub / 1024;
  if (x >= left && x < right) {
    c.r += 2 * 256;
    c.g += 4 * 256;
    c.b += 5 * 256;
  }
  return c;
}

// One pole of the line, laid out in pole units (a pole stands 166 units above the horizon line at
// scale 1) and scaled down with distance.
struct Pole {
  i64 scale;  // 1/1024ths
  i64 x;
  i64 top;
  i64 base;

  i64 units(i64 u) const { return u * scale * kSub / 1024; }
  i64 armTop() const { return top + units(6); }
  i64 armBottom() const { return top + units(10); }
};

Pole poleAt(int index) {
  constexpr i64 kNearDepth = 10;
  constexpr i64 kSpacing = 9;
  Pole pole{};
  pole.scale = 1024 * kNearDepth / (kNearDepth + kSpacing * index);
  pole.x = kVanishingX - pole.units(294);
  pole.top = kHorizon - pole.units(166);
  pole.base = kHorizon + pole.units(94);
  return pole;
}

constexpr std::array<i64, 4> kInsulators{-20, -8, 8, 20};
constexpr int kFirstPole = -1;  // behind the viewer; only its wires come into sight
constexpr int kLastPole = 24;

bool onPole(const Pole& pole, i64 x, i64 y) {
  const i64 half = std::max<i64>(3, pole.units(24) / 10);
  if (y >= pole.top && y < pole.base && x >= pole.x - half && x < pole.x + half) return true;
  if (y >= pole.armTop() && y < pole.armBottom() && x >= pole.x - pole.units(25) &&
      x < pole.x + pole.units(25)) {
    return true;
  }
  const i64 insulatorHalf = std::max<i64>(2, pole.units(12) / 10);
  for (const i64 offset : kInsulators) {
    const i64 ix = pole.x + pole.units(offset);
    if (y >= pole.armTop() - pole.units(4) && y < pole.armTop() && x >= ix - insulatorHalf &&
        x < ix + insulatorHalf) {
      return true;
    }
  }
  return false;
}

// Wires hang between the insulators of neighbouring poles in a shallow parabola. Gives the
// nearness (as Pole::scale) of the wire where it passes, or 0 if it does not pass there.
i64 onWire(const Pole& near, const Pole& far, i64 offset, i64 x, i64 y) {
  const i64 ax = near.x + near.units(offset);
  const i64 bx = far.x + far.units(offset);
  if (x < ax || x >= bx) return 0;
  const i64 ay = near.armTop() - near.units(4);
  const i64 by = far.armTop() - far.units(4);
  const i64 sag = 18 * (near.scale + far.scale) / 2 * kSub / 1024;
  const i64 span = bx - ax;
  const i64 t = x - ax;
  // Nearness grows linearly across the screen, so the wire thins evenly towards the far pole.
  const i64 scale = near.scale + (far.scale - near.scale) * t / span;
  const i64 wireY = ay + (by - ay) * t / span + 4 * sag * t / span * (span - t) / span;
  const i64 rise = (by - ay) + 4 * sag * (span - 2 * t) / span;
  const i64 half = std::max<i64>(3, 5 * scale / 1024);
  const i64 reach = half * isqrt(span * span + rise * rise) / span;
  return y >= wireY - reach && y < wireY + reach ? scale : 0;
}

// Far things fade into the haze over the horizon.
Colour silhouette(i64 scale) {
  const i64 haze = std::clamp<i64>(1024 - scale, 0, 1024) * 7 / 8;
  return mix(level(2, 5, 12), level(9, 24, 34), haze, 1024);
}

Colour scene(i64 x, i64 y, bool& clearSky) {
  clearSky = false;
  for (int i = std::max(kFirstPole, 0); i <= kLastPole; ++i) {
    const Pole pole = poleAt(i);
    if (onPole(pole, x, y)) return silhouette(pole.scale);
  }
  for (int i = kFirstPole; i < kLastPole; ++i) {
    const Pole near = poleAt(i);
    const Pole far = poleAt(i + 1);
    for (const i64 offset : kInsulators) {
      if (const i64 scale = onWire(near, far, offset, x, y); scale != 0) return silhouette(scale);
    }
  }
  if (y >= kHorizon - hillHeight(x)) return ground(x, y);
  clearSky = true;
  return sky(x, y);
}

Rgb toRgb(const Colour& c) {
  const auto channel = [](i64 v) {
    return static_cast<std::uint8_t>(std::clamp<i64>((v + 128) / 256, 0, 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// A fixed scatter of dim stars; a few brighter ones carry a faint cross.
struct Star {
  int x;
  int y;
  int tier;
};

std::vector<Star> stars() {
  std::vector<Star> result;
  std::uint32_t seed = 20240613u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int n = 0; n < 120; ++n) {
    const int x = static_cast<int>(next() % kWidth);
    const int y = static_cast<int>(next() % 190);
    const std::uint32_t roll = next() % 100;
    const int tier = roll < 62 ? 0 : roll < 87 ? 1 : roll < 97 ? 2 : 3;
    result.push_back({x, y, tier});
  }
  return result;
}

constexpr std::array<Rgb, 4> kStarColours{
    {{34, 46, 74}, {56, 70, 104}, {92, 104, 138}, {150, 160, 188}}};

// A few far-off windows lit on the plain, the only warm colour in the picture.
struct Light {
  int x;
  int y;
  int tier;
};
constexpr std::array<Light, 5> kLights{
    {{151, 207, 0}, {296, 207, 1}, {300, 208, 0}, {317, 207, 1}, {362, 208, 0}}};
constexpr std::array<Rgb, 2> kLightColours{{{96, 60, 30}, {150, 94, 42}}};

}  // namespace

IndexedImage drawBackground() {
  constexpr i64 kSamples = 4;  // a side, per pixel, to smooth the edges of poles and wires
  std::vector<Rgb> rgb(static_cast<std::size_t>(kWidth * kHeight));
  std::vector<bool> clear(rgb.size());
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      Colour sum;
      bool allClear = true;
      for (i64 sy = 0; sy < kSamples; ++sy) {
        for (i64 sx = 0; sx < kSamples; ++sx) {
          bool clearSky = false;
          const i64 x = px * kSub + (2 * sx + 1) * kSub / (2 * kSamples);
          const i64 y = py * kSub + (2 * sy + 1) * kSub / (2 * kSamples);
          const Colour c = scene(x, y, clearSky);
          allClear = allClear && clearSky;
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      }
      const std::size_t i = static_cast<std::size_t>(py * kWidth + px);
      constexpr i64 kCount = kSamples * kSamples;
      rgb[i] = toRgb({sum.r / kCount, sum.g / kCount, sum.b / kCount});
      clear[i] = allClear;
    }
  }

  std::map<Rgb, std::uint32_t> histogram;
  for (const Rgb c : rgb) ++histogram[c];
  // Stars and lights are set after the colours are chosen, so that they keep entries of their own.
  const std::vector<Rgb> chosen =
      choosePalette(histogram, 256 - static_cast<int>(kStarColours.size() + kLightColours.size()));
  std::vector<Rgb> palette = chosen;
  palette.insert(palette.end(), kStarColours.begin(), kStarColours.end());
  palette.insert(palette.end(), kLightColours.begin(), kLightColours.end());

  IndexedImage image{kWidth, kHeight, palette, std::vector<std::uint8_t>(rgb.size())};
  std::map<Rgb, std::uint8_t> lookup;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    auto found = lookup.find(rgb[i]);
    if (found == lookup.end()) {
      found = lookup.emplace(rgb[i], static_cast<std::uint8_t>(nearestIndex(chosen, rgb[i]))).first;
    }
    image.pixels[i] = found->second;
  }

  const std::size_t firstStar = palette.size() - kStarColours.size() - kLightColours.size();
  const std::size_t firstLight = palette.size() - kLightColours.size();
  const auto starIndex = [&](int tier) {
    return static_cast<std::uint8_t>(firstStar + static_cast<std::size_t>(tier));
  };
  const auto place = [&](int x, int y, int tier) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
    if (clear[i]) image.pixels[i] = starIndex(tier);
  };
  for (const Light& light : kLights) {
    image.pixels[static_cast<std::size_t>(light.y * kWidth + light.x)] =
        static_cast<std::uint8_t>(firstLight + static_cast<std::size_t>(light.tier));
  }
  for (const Star& star : stars()) {
    if (star.y * kSub >= kHorizon - hillHeight(star.x * kSub) - 12 * kSub) continue;
    place(star.x, star.y, star.tier);
    if (star.tier == 3) {
      place(star.x - 1, star.y, 0);
      place(star.x + 1, star.y, 0);
      place(star.x, star.y - 1, 0);
      place(star.x, star.y + 1, 0);
    }
  }
  return image;
}
