#pragma once

// Reading colours off a window's pixels, and the contrast between them as WCAG 2 counts it.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <cmath>

inline double relativeLuminance(QRgb pixel) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
         0.0722 * channel(qBlue(pixel));
}

inline double contrastRatio(QRgb a, QRgb b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `area` have: the ground a text or a mark stands on.
inline QRgb commonestColour(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
  QRgb commonest = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      commonest = it.key();
    }
  }
  return commonest;
}

// The pixel of `area` that stands out most from `ground`: the core of a glyph's stroke, where the
// ink is laid on unblended, or the body of a mark.
inline QRgb strongestAgainst(const QImage& image, const QRect& area, QRgb ground) {
  QRgb strongest = ground;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (contrastRatio(pixel, ground) > contrastRatio(strongest, ground)) strongest = pixel;
    }
  }
  return strongest;
}
