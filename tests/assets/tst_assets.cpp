#include <QtTest>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>

#include "program_assets.h"

class AssetsTest : public QObject {
  Q_OBJECT

private slots:
  void backgroundIsA256ColourPicture();
  void programShowsTheCommittedPicture();
  void iconHoldsItsThreeImages_data();
  void iconHoldsItsThreeImages();
};

namespace {

QByteArray resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

int littleEndian16(const QByteArray& bytes, qsizetype at) {
  return static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8;
}

}  // namespace

void AssetsTest::backgroundIsA256ColourPicture() {
  const QImage picture(QStringLiteral(":/assets/background.bmp"));
  QCOMPARE(picture.size(), QSize(390, 375));
  QCOMPARE(picture.format(), QImage::Format_Indexed8);
  QCOMPARE(picture.colorCount(), 256);

  // The file stays run-length compressed (BI_RLE8 in the header), not just any 8-bit bitmap.
  const QByteArray file = resource(QStringLiteral(":/assets/background.bmp"));
  QVERIFY(file.size() > 34);
  QCOMPARE(littleEndian16(file, 30), 1);
}

void AssetsTest::programShowsTheCommittedPicture() {
  // The program carries the picture as picture_pixels decoded it at build time: it must be the
  // committed file, as Qt's own reader decodes it, in every pixel.
  const QImage committed =
      QImage(QStringLiteral(":/assets/background.bmp")).convertToFormat(QImage::Format_RGB32);
  const QPixmap first = backgroundPicture();
  QCOMPARE(first.toImage().convertToFormat(QImage::Format_RGB32), committed);

  // Both windows paint from the pixels compiled into the program, not from copies of them.
  const QPixmap second = backgroundPicture();
  QCOMPARE(first.toImage().constBits(), second.toImage().constBits());
}

void AssetsTest::iconHoldsItsThreeImages_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("colours");
  QTest::addColumn<int>("bitsPerPixel");

  QTest::newRow("32 px in 2 colours") << 0 << 32 << 2 << 1;
  QTest::newRow("32 px in 16 colours") << 1 << 32 << 16 << 4;
  QTest::newRow("16 px in 16 colours") << 2 << 16 << 16 << 4;
}

void AssetsTest::iconHoldsItsThreeImages() {
  QFETCH(int, index);
  QFETCH(int, size);
  QFETCH(int, colours);
  QFETCH(int, bitsPerPixel);

  QImageReader reader(QStringLiteral(":/assets/internet-cost.ico"));
  QCOMPARE(reader.imageCount(), 3);
  QVERIFY(reader.jumpToImage(index));
  const QImage image = reader.read();
  QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
  QCOMPARE(image.size(), QSize(size, size));

  // Qt hands every icon image back in 32 bits, so the depth is read from the icon's directory.
  const QByteArray file = resource(QStringLiteral(":/assets/internet-cost.ico"));
  const qsizetype entry = 6 + 16 * index;
  QVERIFY(file.size() >= entry + 16);
  QCOMPARE(littleEndian16(file, 4), 3);
  QCOMPARE(static_cast<quint8>(file[entry]), quint8(size));
  QCOMPARE(static_cast<quint8>(file[entry + 1]), quint8(size));
  QCOMPARE(static_cast<quint8>(file[entry + 2]), quint8(colours));
  QCOMPARE(littleEndian16(file, entry + 4), 1);
  QCOMPARE(littleEndian16(file, entry + 6), bitsPerPixel);
}

QTEST_MAIN(AssetsTest)
#include "tst_assets.moc"
