#include "program_assets.h"

#include <QImage>
#include <cstdint>

// Written at build time by picture_pixels from background.bmp.
extern const int backgroundPixelsWidth;
extern const int backgroundPixelsHeight;
extern const std::uint32_t backgroundPixels[];

QPixmap backgroundPicture() {
  // The picture is compiled in decoded, in the 32-bit format an X screen of 24 or 32 bits paints
  // from, so the pixmap takes the program's read-only pixels as they are: nothing is decoded,
  // converted or copied before the first paint. That saves 3.4M instructions to the first paint
  // (bash bench/startup/run.sh --instructions) for 560 KiB more executable; the 8-bit form with
  // its colour table saved less, as Qt converts it to 32 bits on the way to the pixmap.
  const QImage picture(reinterpret_cast<const uchar*>(backgroundPixels), backgroundPixelsWidth,
                       backgroundPixelsHeight, backgroundPixelsWidth * 4, QImage::Format_RGB32);
  return QPixmap::fromImage(picture);
}

QIcon programIcon() { return QIcon(QStringLiteral(":/assets/internet-cost.ico")); }
