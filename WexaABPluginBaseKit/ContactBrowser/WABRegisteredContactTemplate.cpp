#include "WABRegisteredContactTemplate.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

std::optional<QStringList> wabRegisteredContactTemplate()
{
    QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactTemplateController"));
    if (!controller || controller->metaObject()->indexOfMethod("localAttributes()") < 0)
        return std::nullopt;
    QStringList attributes;
    QMetaObject::invokeMethod(controller, "localAttributes", Qt::DirectConnection, Q_RETURN_ARG(QStringList, attributes));
    return attributes;
}
