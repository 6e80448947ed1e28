#include "KQChange.h"

#include "KQMaster.h"
#include "KQSlave.h"
#include "KQKeys_p.h"

#include "platform/objectstore/ManagedObjectContext.h"

namespace {
using namespace KQKeys;
const QString kEntityUniqueId = QStringLiteral("kqEntityUniqueId");
const QString kChangeProperty = QStringLiteral("kqChangeProperty");
const QString kMaster = QStringLiteral("master");
const QString kSlave = QStringLiteral("slave");

// Set while insertWithoutUniqueId inserts on this thread.
thread_local bool t_uniqueIdGiven = false;
} // namespace

void KQChange::awakeFromInsert()
{
    if (!t_uniqueIdGiven)
        setPrimitiveValueForKey(kqUniqueString(), kUniqueId);
}

KQChange *KQChange::insertWithoutUniqueId(platform::ManagedObjectContext *context)
{
    t_uniqueIdGiven = true;
    auto *change = context->insertNewObject<KQChange>(QStringLiteral("Change"));
    t_uniqueIdGiven = false;
    return change;
}

QString KQChange::kqUniqueId() const { return valueForKey(kUniqueId).toString(); }
void KQChange::setKqUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, kUniqueId); }
QString KQChange::kqEntity() const { return valueForKey(kEntity).toString(); }
void KQChange::setKqEntity(const QString &entity) { setValueForKey(entity, kEntity); }
QString KQChange::kqEntityUniqueId() const { return valueForKey(kEntityUniqueId).toString(); }
void KQChange::setKqEntityUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, kEntityUniqueId); }
QVariant KQChange::kqDate() const { return valueForKey(kDate); }
void KQChange::setKqDate(const QVariant &date) { setValueForKey(date, kDate); }
QVariant KQChange::kqAttribute() const { return valueForKey(kAttribute); }
void KQChange::setKqAttribute(const QVariant &attributes) { setValueForKey(attributes, kAttribute); }
QVariant KQChange::kqChangeProperty() const { return valueForKey(kChangeProperty); }
void KQChange::setKqChangeProperty(const QVariant &kind) { setValueForKey(kind, kChangeProperty); }

KQMaster *KQChange::master() const { return qobject_cast<KQMaster *>(objectForKey(kMaster)); }
void KQChange::setMaster(KQMaster *master) { setObjectForKey(master, kMaster); }
KQSlave *KQChange::slave() const { return qobject_cast<KQSlave *>(objectForKey(kSlave)); }
void KQChange::setSlave(KQSlave *slave) { setObjectForKey(slave, kSlave); }

void KQChange::didChangeValueForKey(const QString &key)
{
    platform::ManagedObject::didChangeValueForKey(key);
    // The sides look their changes up by record id.
    if (key == kUniqueId) {
        if (KQMaster *side = master())
            side->invalidateIndex();
        if (KQSlave *side = slave())
            side->invalidateIndex();
    }
}
