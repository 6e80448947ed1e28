#include "WABServices.h"

#include <QMetaMethod>

namespace WABServices {

QObject *find(const QString &className)
{
    return platform::ClassRegistry::sharedInstance(className);
}

QObject *findMade(const QString &className)
{
    return platform::ClassRegistry::madeInstance(className);
}

bool answers(const QObject *object, const char *operation)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    const QByteArray name(operation);
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal && method.name() == name)
            return true;
    }
    return false;
}

} // namespace WABServices
