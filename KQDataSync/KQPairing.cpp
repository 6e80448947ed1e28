#include "KQPairing.h"

#include "KQChange.h"
#include "KQMaster.h"
#include "KQSlave.h"
#include "KQKeys_p.h"

#include "platform/objectstore/ManagedObjectContext.h"

namespace {

using namespace KQKeys;
const QChar kSeparator = QLatin1Char(',');

// Adds the names of a "," list that are not there yet; empty names are not
// names (an empty text is an empty list).
void appendNames(QStringList &names, const QVariant &list)
{
    if (list.isNull())
        return;
    const QStringList pieces = list.toString().split(kSeparator, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        if (!names.contains(piece))
            names.append(piece);
    }
}

void deleteChanges(platform::ManagedObjectContext *context, const QList<KQChange *> &changes)
{
    if (!context)
        return;
    for (KQChange *change : changes)
        context->deleteObject(change);
}

} // namespace

void KQPairing::awakeFromInsert()
{
    setPrimitiveValueForKey(kqUniqueString(), kUniqueId);
}

QString KQPairing::kqUniqueId() const { return valueForKey(kUniqueId).toString(); }
void KQPairing::setKqUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, kUniqueId); }
QString KQPairing::kqSessionId() const { return valueForKey(QStringLiteral("kqSessionId")).toString(); }
void KQPairing::setKqSessionId(const QString &sessionId) { setValueForKey(sessionId, QStringLiteral("kqSessionId")); }
QDateTime KQPairing::kqLastSync() const { return valueForKey(QStringLiteral("kqLastSync")).toDateTime(); }
void KQPairing::setKqLastSync(const QDateTime &moment) { setValueForKey(moment, QStringLiteral("kqLastSync")); }
KQMaster *KQPairing::master() const { return qobject_cast<KQMaster *>(objectForKey(QStringLiteral("master"))); }
void KQPairing::setMaster(KQMaster *master) { setObjectForKey(master, QStringLiteral("master")); }
KQSlave *KQPairing::slave() const { return qobject_cast<KQSlave *>(objectForKey(QStringLiteral("slave"))); }
void KQPairing::setSlave(KQSlave *slave) { setObjectForKey(slave, QStringLiteral("slave")); }

KQChange *KQPairing::recordChange(const QVariantMap &dictionary, int kind, bool onMaster, bool withAttributes)
{
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    // The record's id (or nothing) replaces the change's own at once.
    auto *change = KQChange::insertWithoutUniqueId(context);
    if (!change)
        return nullptr;
    change->setKqDate(dictionary.value(kDate));
    change->setValueForKey(dictionary.value(kUniqueId), kUniqueId);
    change->setKqChangeProperty(kind);
    change->setValueForKey(dictionary.value(kEntity), kEntity);
    if (withAttributes)
        change->setKqAttribute(dictionary.value(kAttribute));
    if (onMaster)
        change->setMaster(master());
    else
        change->setSlave(slave());
    return change;
}

void KQPairing::createMasterChangeWithDictionary(const QVariantMap &change)
{
    recordChange(change, KQChange::Insertion, true, false);
}

void KQPairing::updateMasterChangeWithDictionary(const QVariantMap &change)
{
    KQMaster *side = master();
    const QList<KQChange *> earlier = side ? side->changesForKqUniqueId(change.value(kUniqueId).toString())
                                           : QList<KQChange *>();
    if (earlier.isEmpty()) {
        recordChange(change, KQChange::Update, true, true);
        return;
    }
    for (KQChange *existing : earlier) {
        QStringList names;
        appendNames(names, existing->kqAttribute());
        appendNames(names, change.value(kAttribute));
        // No names at all still make a list: the empty text, not nothing.
        existing->setKqAttribute(names.isEmpty() ? QStringLiteral("") : names.join(kSeparator));
        existing->setKqDate(change.value(kDate));
    }
}

void KQPairing::deleteMasterChangeWithDictionary(const QVariantMap &change)
{
    recordChange(change, KQChange::Deletion, true, false);
}

void KQPairing::removeInsertedMasterChangeWithDictionary(const QVariantMap &change)
{
    if (KQMaster *side = master())
        deleteChanges(managedObjectContext(), side->changesForKqUniqueId(change.value(kUniqueId).toString()));
}

void KQPairing::createSlaveChangeWithDictionary(const QVariantMap &change)
{
    recordChange(change, KQChange::Insertion, false, false);
}

void KQPairing::updateSlaveChangeWithDictionary(const QVariantMap &change)
{
    recordChange(change, KQChange::Update, false, false);
}

void KQPairing::deleteSlaveChangeWithDictionary(const QVariantMap &change)
{
    recordChange(change, KQChange::Deletion, false, false);
}

void KQPairing::removeInsertedSlaveChangeWithDictionary(const QVariantMap &change)
{
    if (KQSlave *side = slave())
        deleteChanges(managedObjectContext(), side->changesForKqUniqueId(change.value(kUniqueId).toString()));
}

QSet<QString> KQPairing::masterChangesUniqueIdForChangeProperty(qint64 kind) const
{
    const KQMaster *side = master();
    return side ? side->changesUniqueIdForChangeProperty(kind) : QSet<QString>();
}

QSet<QString> KQPairing::slaveChangesUniqueIdForChangeProperty(qint64 kind) const
{
    const KQSlave *side = slave();
    return side ? side->changesUniqueIdForChangeProperty(kind) : QSet<QString>();
}

KQChange *KQPairing::masterChangeForKqUniqueId(const QString &uniqueId) const
{
    const KQMaster *side = master();
    if (!side)
        return nullptr;
    const QList<KQChange *> found = side->changesForKqUniqueId(uniqueId);
    return found.isEmpty() ? nullptr : found.first();
}

void KQPairing::cleanMasterChanges()
{
    if (KQMaster *side = master())
        side->cleanAllChanges();
}
