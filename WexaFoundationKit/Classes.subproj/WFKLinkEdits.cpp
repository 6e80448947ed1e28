#include "WFKLinkEdits.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace WFKLinkEdits {

namespace {

QVariantList variantsOf(const QList<QObject *> &objects)
{
    QVariantList list;
    for (QObject *object : objects)
        list << QVariant::fromValue(object);
    return list;
}

} // namespace

bool apply(QObject *record, const QList<QObject *> &edited)
{
    QObject *store = record ? platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager")) : nullptr;
    if (!store)
        return false;
    QVariantList current;
    if (!QMetaObject::invokeMethod(store, "objectsLinkedToObject", Qt::DirectConnection,
                                   Q_RETURN_ARG(QVariantList, current), Q_ARG(QObject *, record)))
        return false;
    QList<QObject *> stored;
    for (const QVariant &object : std::as_const(current))
        stored << object.value<QObject *>();
    QList<QObject *> gone, added;
    for (QObject *object : std::as_const(stored)) {
        if (!edited.contains(object))
            gone << object;
    }
    for (QObject *object : edited) {
        // A record is never linked to itself.
        if (object && object != record && !stored.contains(object) && !added.contains(object))
            added << object;
    }
    bool unlinked = true, linked = true;
    if (!gone.isEmpty())
        QMetaObject::invokeMethod(store, "unlink", Qt::DirectConnection, Q_RETURN_ARG(bool, unlinked),
                                  Q_ARG(QObject *, record), Q_ARG(QVariantList, variantsOf(gone)));
    if (!added.isEmpty())
        QMetaObject::invokeMethod(store, "link", Qt::DirectConnection, Q_RETURN_ARG(bool, linked),
                                  Q_ARG(QObject *, record), Q_ARG(QVariantList, variantsOf(added)));
    return unlinked && linked;
}

} // namespace WFKLinkEdits
