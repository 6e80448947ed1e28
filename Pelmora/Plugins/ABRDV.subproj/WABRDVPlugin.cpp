// The contact sharing plug-in: it makes its controller known by name, so the
// contacts module, the menus and the sharing preferences reach it without
// linking it.

#include "WABRDVController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QtPlugin>

class WABRDVPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "WABRDVPlugin.json")

public:
    Q_INVOKABLE void registerServices()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABRDVController"),
            [] { return static_cast<QObject *>(WABRDVController::sharedInstance()); });
    }
};

#include "WABRDVPlugin.moc"
