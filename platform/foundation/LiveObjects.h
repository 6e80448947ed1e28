#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

namespace platform {

// Objects kept across events (the records of the last drag out of a list)
// are held by guarded pointers: one deleted meanwhile is simply gone.
template <class T>
QList<QPointer<T>> guardedObjects(const QList<T *> &objects)
{
    QList<QPointer<T>> guarded;
    for (T *object : objects)
        guarded << object;
    return guarded;
}

// The objects still there, in order, as the "any object" values that
// callers reaching a class by name read.
template <class T>
QVariantList liveObjects(const QList<QPointer<T>> &objects)
{
    QVariantList live;
    for (const QPointer<T> &object : objects)
        if (object)
            live << QVariant::fromValue<QObject *>(object.data());
    return live;
}

} // namespace platform
