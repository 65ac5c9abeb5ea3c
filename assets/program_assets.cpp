#include "program_assets.h"

#include <QImageReader>

QPixmap backgroundPicture() {
  // Named as the BMP it is, the picture goes straight to Qt's own reader; left to guess, Qt
  // loads every image plugin to ask whether it can read it first.
  QImageReader reader(QStringLiteral(":/assets/background.bmp"), "bmp");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QIcon programIcon() { return QIcon(QStringLiteral(":/assets/internet-cost.ico")); }
