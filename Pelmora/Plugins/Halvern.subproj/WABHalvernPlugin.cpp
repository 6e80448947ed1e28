// The event sharing plug-in: it makes its controller known by name, so the
// events module and the sharing preferences reach it without linking it.

#include "WABHalvernController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QtPlugin>

class WABHalvernPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.Plugin/1.0" FILE "WABHalvernPlugin.json")

public:
    Q_INVOKABLE void registerServices()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABHalvernController"),
            [] { return static_cast<QObject *>(WABHalvernController::sharedInstance()); });
    }
};

#include "WABHalvernPlugin.moc"
