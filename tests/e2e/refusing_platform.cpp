// A platform plugin that Qt finds, as it finds any other, and that will not start: what it says
// when it refuses is what Qt tells of a plugin it found but could not load.

#include <QtGui/qpa/qplatformintegrationplugin.h>

class RefusingPlatformPlugin : public QPlatformIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "refusing_platform.json")

public:
  QPlatformIntegration* create(const QString&, const QStringList&) override {
    qWarning("the refusing platform will not start");
    return nullptr;
  }
};

#include "refusing_platform.moc"
