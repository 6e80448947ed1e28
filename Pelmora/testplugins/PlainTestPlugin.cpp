// A plug-in the shell's tests load: it registers one service by name.

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QtPlugin>

class PlainTestPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "PlainTestPlugin.json")

public:
    Q_INVOKABLE void registerServices()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABPlainTestService"), [this] { return this; });
    }
};

#include "PlainTestPlugin.moc"
