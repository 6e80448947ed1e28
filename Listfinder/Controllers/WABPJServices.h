#pragma once

#include "platform/foundation/ClassRegistry.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

// Calls into the program's controllers, found by class name; a class that
// is absent, or that has no such operation, makes the call do nothing.
namespace WABPJServices {

template <class... Args>
bool send(const QString &className, const char *operation, Args... arguments)
{
    QObject *object = platform::ClassRegistry::sharedInstance(className);
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == operation)
            return QMetaObject::invokeMethod(object, operation, Qt::DirectConnection, arguments...);
    }
    return false;
}

} // namespace WABPJServices
