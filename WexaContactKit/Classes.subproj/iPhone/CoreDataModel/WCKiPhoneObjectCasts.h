#pragma once

// The objects of a relationship as the class the caller expects; objects of
// another class are left out.

#include "platform/objectstore/ManagedObject.h"

#include <QList>

template<class T>
QList<T *> WCKiPhoneObjectsOfClass(const QList<platform::ManagedObject *> &objects)
{
    QList<T *> result;
    result.reserve(objects.size());
    for (platform::ManagedObject *object : objects) {
        if (auto *typed = qobject_cast<T *>(object))
            result.append(typed);
    }
    return result;
}
