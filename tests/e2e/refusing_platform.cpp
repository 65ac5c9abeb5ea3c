// A platform plugin that Qt finds, as it finds any other, and that will not start: what it says
// when it refuses is what Qt tells of a plugin it found but could not load. It answers to two
// names, and under each says its own words, so that two plugins can refuse one after the other.

#include <QtGui/qpa/qplatformintegrationplugin.h>

class RefusingPlatformPlugin : public QPlatformIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "refusing_platform.json")

public:
  QPlatformIntegration* create(const QString& name, const QStringList&) override {
    qWarning("the %s platform will not start", qPrintable(name));
    return nullptr;
  }
};

#include "refusing_platform.moc"
