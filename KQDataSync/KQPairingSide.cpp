#include "KQPairingSide.h"

#include "KQChange.h"
#include "KQDescription_p.h"
#include "KQPairing.h"
#include "KQKeys_p.h"
#include "KQMaster.h"
#include "KQSlave.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

namespace {
const QString kChanges = QStringLiteral("changes");
} // namespace

void KQPairingSide::awakeFromInsert()
{
    setPrimitiveValueForKey(kqUniqueString(), QStringLiteral("kqUniqueId"));
}

QString KQPairingSide::kqUniqueId() const { return valueForKey(QStringLiteral("kqUniqueId")).toString(); }
void KQPairingSide::setKqUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("kqUniqueId")); }
QString KQPairingSide::kqName() const { return valueForKey(QStringLiteral("kqName")).toString(); }
void KQPairingSide::setKqName(const QString &name) { setValueForKey(name, QStringLiteral("kqName")); }

KQPairing *KQPairingSide::pairing() const
{
    return qobject_cast<KQPairing *>(objectForKey(QStringLiteral("pairing")));
}

void KQPairingSide::setPairing(KQPairing *pairing)
{
    setObjectForKey(pairing, QStringLiteral("pairing"));
}

QList<KQChange *> KQPairingSide::changes() const
{
    QList<KQChange *> result;
    const QList<platform::ManagedObject *> objects = objectsForKey(kChanges);
    result.reserve(objects.size());
    for (platform::ManagedObject *object : objects)
        result.append(static_cast<KQChange *>(object));
    return result;
}

void KQPairingSide::addChangesObject(KQChange *change)
{
    addObject(change, kChanges);
}

void KQPairingSide::removeChangesObject(KQChange *change)
{
    removeObject(change, kChanges);
}

// The index mirrors the relationship: kept in step by the set mutations, and
// rebuilt when the relationship's size says it missed one (a rollback, a
// fetch from the store, a change whose record id was set afterwards).
void KQPairingSide::ensureIndex() const
{
    const QList<platform::ManagedObject *> objects = objectsForKey(kChanges);
    if (m_indexedCount == objects.size())
        return;
    m_index.clear();
    m_index.reserve(objects.size());
    for (platform::ManagedObject *object : objects) {
        auto *change = static_cast<KQChange *>(object);
        m_index[change->kqUniqueId()].append(change);
    }
    m_indexedCount = objects.size();
}

void KQPairingSide::invalidateIndex()
{
    m_indexedCount = -1;
    m_index.clear();
}

void KQPairingSide::didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
    const QList<platform::ManagedObject *> &objects)
{
    platform::ManagedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
    if (key != kChanges || m_indexedCount < 0)
        return;
    switch (mutation) {
    case platform::SetMutation::Union:
        for (platform::ManagedObject *object : objects) {
            auto *change = static_cast<KQChange *>(object);
            m_index[change->kqUniqueId()].append(change);
            ++m_indexedCount;
        }
        break;
    case platform::SetMutation::Minus:
        for (platform::ManagedObject *object : objects) {
            auto *change = static_cast<KQChange *>(object);
            auto found = m_index.find(change->kqUniqueId());
            if (found == m_index.end() || !found->removeOne(change)) {
                invalidateIndex();
                return;
            }
            if (found->isEmpty())
                m_index.erase(found);
            --m_indexedCount;
        }
        break;
    case platform::SetMutation::Set:
        invalidateIndex();
        break;
    }
}

QList<KQChange *> KQPairingSide::changesForKqUniqueId(const QString &uniqueId) const
{
    // An entry is checked against the change itself before it is trusted; a
    // stale one (the context rolled back, the change went) rebuilds the index.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ensureIndex();
        QList<KQChange *> found;
        bool stale = false;
        for (KQChange *change : m_index.value(uniqueId)) {
            if (change->isDeleted())
                continue;
            stale = !change->managedObjectContext() || (change->master() != this && change->slave() != this)
                || change->kqUniqueId() != uniqueId;
            if (stale)
                break;
            found.append(change);
        }
        if (!stale)
            return found;
        m_indexedCount = -1;
    }
    return {};
}

QSet<QString> KQPairingSide::changesUniqueIdForChangeProperty(qint64 kind) const
{
    QSet<QString> ids;
    const QList<platform::ManagedObject *> objects = objectsForKey(kChanges);
    if (kind == -1)
        ids.reserve(objects.size());
    for (platform::ManagedObject *object : objects) {
        auto *change = static_cast<KQChange *>(object);
        if (change->isDeleted())
            continue;
        if (kind == -1) {
            ids.insert(change->kqUniqueId());
            continue;
        }
        const QVariant property = change->kqChangeProperty();
        if (property.isValid() && property.toLongLong() == kind)
            ids.insert(change->kqUniqueId());
    }
    return ids;
}

void KQPairingSide::cleanAllChanges()
{
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    for (KQChange *change : changes())
        context->deleteObject(change);
}

QString KQPairingSide::prettyPrintChanges() const
{
    QList<KQChange *> sorted = changes();
    QString text = QStringLiteral("--- %1 %2 changes ---\n").arg(sideName()).arg(sorted.size());
    // Nothing sorts before any moment, as in every ascending order of the store.
    std::stable_sort(sorted.begin(), sorted.end(), [](KQChange *a, KQChange *b) {
        const QVariant da = a->kqDate();
        const QVariant db = b->kqDate();
        if (da.isNull() || db.isNull())
            return da.isNull() && !db.isNull();
        return da.toDateTime() < db.toDateTime();
    });
    for (KQChange *change : std::as_const(sorted)) {
        text += QStringLiteral("> Entity: %1 | UID: %2 | Date: %3 | Attribute: %4 | Change: %5 <\n")
                    .arg(kqDescription(change->valueForKey(QStringLiteral("kqEntity"))),
                         kqDescription(change->valueForKey(QStringLiteral("kqUniqueId"))),
                         kqDescription(change->kqDate()), kqDescription(change->kqAttribute()),
                         kqDescription(change->kqChangeProperty()));
    }
    return text;
}
