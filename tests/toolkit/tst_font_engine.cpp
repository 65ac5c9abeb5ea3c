#include <QtTest>

#include "program_font.h"

// On Windows the program hands Qt its FreeType engine through QT_QPA_PLATFORM, which the person may
// have set already: a windows platform they name must still get the engine, as an option Qt reads
// (after a ':'; after a ',' it would be read as part of the option before), and what else they
// name must reach Qt as they wrote it.
class FontEngineTest : public QObject {
  Q_OBJECT

private slots:
  void platformHandedToQt_data();
  void platformHandedToQt();
  void cleanup();
};

void FontEngineTest::platformHandedToQt_data() {
  QTest::addColumn<QByteArray>("named");
  QTest::addColumn<QByteArray>("handed");

  QTest::newRow("none named") << QByteArray() << QByteArray("windows:fontengine=freetype");
  QTest::newRow("windows alone") << QByteArray("windows")
                                 << QByteArray("windows:fontengine=freetype");
  QTest::newRow("windows in dark mode")
      << QByteArray("windows:darkmode=2") << QByteArray("windows:darkmode=2:fontengine=freetype");
  QTest::newRow("windows with options, the engine among them after a comma")
      << QByteArray("windows:darkmode=2,fontengine=freetype")
      << QByteArray("windows:darkmode=2,fontengine=freetype:fontengine=freetype");
  QTest::newRow("windows named in capitals")
      << QByteArray("Windows:darkmode=1") << QByteArray("Windows:darkmode=1:fontengine=freetype");
  QTest::newRow("windows with an engine of the person's own")
      << QByteArray("windows:fontengine=directwrite:darkmode=2")
      << QByteArray("windows:fontengine=directwrite:darkmode=2");
  QTest::newRow("another platform") << QByteArray("offscreen:configfile=C:/screen.json")
                                    << QByteArray("offscreen:configfile=C:/screen.json");
  QTest::newRow("windows after another platform")
      << QByteArray("minimal;windows:darkmode=2")
      << QByteArray("minimal;windows:darkmode=2:fontengine=freetype");
}

void FontEngineTest::platformHandedToQt() {
  QFETCH(QByteArray, named);
  QFETCH(QByteArray, handed);
  if (named.isNull())
    qunsetenv("QT_QPA_PLATFORM");
  else
    qputenv("QT_QPA_PLATFORM", named);
  prepareFontRendering();
  QCOMPARE(qgetenv("QT_QPA_PLATFORM"), handed);
}

void FontEngineTest::cleanup() { qunsetenv("QT_QPA_PLATFORM"); }

QTEST_APPLESS_MAIN(FontEngineTest)
#include "tst_font_engine.moc"
