// The task sharing plug-in: it makes its controller known by name, so the
// tasks module, the menus and the sharing preferences reach it without
// linking it.

#include "WABMosswickController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QtPlugin>

class WABMosswickPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "WABMosswickPlugin.json")

public:
    Q_INVOKABLE void registerServices()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABMosswickController"),
            [] { return static_cast<QObject *>(WABMosswickController::sharedInstance()); });
    }
};

#include "WABMosswickPlugin.moc"
