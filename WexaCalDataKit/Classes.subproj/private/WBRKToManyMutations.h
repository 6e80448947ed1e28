#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "platform/objectstore/ManagedObject.h"

#include <QList>
#include <QString>

// The batch changes of a to-many relationship that the calendar records offer
// (add, remove, intersect a set). Every call is announced to the owner's
// observers, an empty one too, and an intersection as one change of the
// whole set, so that an observer of the relationship hears of each call.
namespace WBRKToManyMutations {

template<class T>
QList<platform::ManagedObject *> untyped(const QList<T *> &objects)
{
    return QList<platform::ManagedObject *>(objects.cbegin(), objects.cend());
}

// Adds (Union) or removes (Minus) each object; the platform announces each
// one as it is made. A call that leaves the set as it was (an empty one,
// objects already there or already gone) is announced on its own, with the
// objects it named.
template<class T>
void changeObjects(platform::ManagedObject *owner, const QList<T *> &objects, const QString &key,
                   platform::SetMutation mutation)
{
    Q_ASSERT(mutation == platform::SetMutation::Union || mutation == platform::SetMutation::Minus);
    if (objects.isEmpty()) {
        owner->didChangeValueForKeyWithSetMutation(key, mutation, {});
        return;
    }
    const qsizetype before = owner->objectsForKey(key).size();
    for (T *object : objects) {
        if (mutation == platform::SetMutation::Union)
            owner->addObject(object, key);
        else
            owner->removeObject(object, key);
    }
    if (owner->objectsForKey(key).size() == before)
        owner->didChangeValueForKeyWithSetMutation(key, mutation, untyped(objects));
}

template<class T>
void addObjects(platform::ManagedObject *owner, const QList<T *> &objects, const QString &key)
{
    changeObjects(owner, objects, key, platform::SetMutation::Union);
}

template<class T>
void removeObjects(platform::ManagedObject *owner, const QList<T *> &objects, const QString &key)
{
    changeObjects(owner, objects, key, platform::SetMutation::Minus);
}

template<class T>
void intersectObjects(platform::ManagedObject *owner, const QList<T *> &keep, const QString &key)
{
    const QList<platform::ManagedObject *> kept = untyped(keep);
    QList<platform::ManagedObject *> remaining;
    for (platform::ManagedObject *object : owner->objectsForKey(key)) {
        if (kept.contains(object))
            remaining.append(object);
        else
            owner->removeObject(object, key);
    }
    // An intersection always counts as a change, whatever it removed.
    owner->didChangeValueForKeyWithSetMutation(key, platform::SetMutation::Set, remaining);
}

// The set becomes `objects`. A replacement always counts as a change, even
// one that leaves the set as it was: it is announced as one change of the
// whole set after the platform's announcements of what it added and removed.
inline void replaceObjects(platform::ManagedObject *owner, const QList<platform::ManagedObject *> &objects,
                           const QString &key)
{
    owner->setObjects(objects, key);
    owner->didChangeValueForKeyWithSetMutation(key, platform::SetMutation::Set, objects);
}

} // namespace WBRKToManyMutations
