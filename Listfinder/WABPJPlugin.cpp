// The directory lookup plug-in: it makes its controller known by name, so
// the contacts module lists its source without linking it.

#include "WABPJController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QtPlugin>

class WABPJPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "WABPJPlugin.json")

public:
    Q_INVOKABLE void registerServices()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABPJController"),
            [] { return static_cast<QObject *>(WABPJController::sharedInstance()); });
    }
};

#include "WABPJPlugin.moc"
