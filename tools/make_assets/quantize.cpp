/*
 * Reduces a weighted colour histogram to a small palette by splitting boxes of colours, then
 * matches single colours to palette entries. Each box is an index range into one shared vector,
 * and a split sorts just its own range, so the other boxes' ranges stay valid. Boxes carry running
 * sums, from which both the error that picks the next split and the final mean colour are computed
 * in integers.
 */
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

struct Weighted {
  Rgb colour;
  std::int64_t count;
};

int channel(Rgb c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

struct Sums {
  std::int64_t count = 0;
  std::array<std::int64_t, 3> sum{};
  std::array<std::int64_t, 3> squares{};

  void add(const Weighted& w) {
    count += w.count;
    for (int axis = 0; axis < 3; ++axis) {
      const std::int64_t v = channel(w.colour, axis);
      sum[static_cast<std::size_t>(axis)] += v * w.count;
      squares[static_cast<std::size_t>(axis)] += v * v * w.count;
    }
  }

  // Sum of squared distances from the mean, weighted by count. Values 10 and 20, once each, give
  // 500 - 30 * 30 / 2 = 50. The division rounds down, so the result is never negative.
  std::int64_t error(int axis) const {
    const auto a = static_cast<std::size_t>(axis);
    return count == 0 ? 0 : squares[a] - sum[a] * sum[a] / count;
  }

  std::int64_t error() const { return error(0) + error(1) + error(2); }

  // Rounds halves up and needs a non-zero count: 10 and 13, once each, give (2 * 23 + 2) / 4 = 12.
  Rgb mean() const {
    const auto rounded = [&](std::size_t a) {
      return static_cast<std::uint8_t>((2 * sum[a] + count) / (2 * count));
    };
    return {rounded(0), rounded(1), rounded(2)};
  }
};

// Covers colours from begin up to, but not including, end.
struct Box {
  std::size_t begin;
  std::size_t end;
  Sums sums;
};

Sums sumsOf(const std::vector<Weighted>& colours, std::size_t begin, std::size_t end) {
  Sums sums;
  for (std::size_t i = begin; i < end; ++i) sums.add(colours[i]);
  return sums;
}

}  // namespace

// Splits the box with the largest squared error each time, across its widest-spread channel,
// where the two halves' error is least. Ties go to the earlier box and the earlier cut, and the
// colours are sorted on a total order, so the result never depends on the sort algorithm.
std::vector<Rgb> choosePalette(const std::map<Rgb, std::uint32_t>& histogram, int count) {
  std::vector<Weighted> colours;
  for (const auto& [colour, n] : histogram) colours.push_back({colour, n});
  if (colours.empty()) return {};

  std::vector<Box> boxes{{0, colours.size(), sumsOf(colours, 0, colours.size())}};
  while (static_cast<int>(boxes.size()) < count) {
    // The size stands for "none found": once every box holds a single colour, the palette ends up
    // shorter than count.
    std::size_t worst = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      if (worst == boxes.size() || boxes[i].sums.error() > boxes[worst].sums.error()) worst = i;
    }
    if (worst == boxes.size()) break;
    Box& box = boxes[worst];

    int axis = 0;
    for (int a = 1; a < 3; ++a) {
      if (box.sums.error(a) > box.sums.error(axis)) axis = a;
    }
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [axis](const Weighted& a, const Weighted& b) {
      const int ca = channel(a.colour, axis);
      const int cb = channel(b.colour, axis);
      return ca != cb ? ca < cb : a.colour < b.colour;
    });

    // The left half grows by one colour per cut and the right is the remainder, so one pass tries
    // every cut.
    Sums left;
    std::size_t bestCut = box.begin + 1;
    std::int64_t bestError = -1;
    for (std::size_t cut = box.begin + 1; cut < box.end; ++cut) {
      left.add(colours[cut - 1]);
      Sums right = box.sums;
      right.count -= left.count;
      for (std::size_t a = 0; a < 3; ++a) {
        right.sum[a] -= left.sum[a];
        right.squares[a] -= left.squares[a];
      }
      const std::int64_t error = left.error() + right.error();
      if (bestError < 0 || error < bestError) {
        bestError = error;
        bestCut = cut;
      }
    }
    // Built before box is overwritten, since it needs the old end; push_back comes last because it
    // may invalidate the reference.
    const Box upper{bestCut, box.end, sumsOf(colours, bestCut, box.end)};
    box = {box.begin, bestCut, sumsOf(colours, box.begin, bestCut)};
    boxes.push_back(upper);
  }

  std::vector<Rgb> palette;
  for (const Box& box : boxes) palette.push_back(box.sums.mean());
  // Orders dark to light, with green weighing most. Two means can round to the same colour, and
  // the tie-break puts equals side by side for unique.
  std::sort(palette.begin(), palette.end(), [](Rgb a, Rgb b) {
    const int la = 2 * a.r + 5 * a.g + a.b;
    const int lb = 2 * b.r + 5 * b.g + b.b;
    return la != lb ? la < lb : a < b;
  });
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  return palette;
}

// A green difference of 10 costs 400, as much as a blue one of 20. Ties keep the earlier entry,
// and an empty palette also yields 0.
int nearestIndex(const std::vector<Rgb>& palette, Rgb colour) {
  int best = 0;
  int bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].r - colour.r;
    const int dg = palette[i].g - colour.g;
    const int db = palette[i].b - colour.b;
    const int distance = 2 * dr * dr + 4 * dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}
