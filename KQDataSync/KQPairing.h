#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

class KQChange;
class KQMaster;
class KQSlave;

// A pairing of this computer (the master) with one device (the slave). The
// caller reports each insertion, update and deletion of one of its records
// with a change dictionary:
//   "kqUniqueId"  the record's unique id
//   "kqEntity"    the record's entity name
//   "kqDate"      the moment of the change (a QDateTime)
//   "kqAttribute" master updates only: the changed attribute names joined by ","
// A missing key leaves the value empty. Nothing here saves: the caller saves
// through KQPairingManager::savePairingManager.
//
// Creations and deletions never look at earlier changes: a record created and
// then deleted keeps both changes on that side until they are removed, so it
// is listed by masterChangesUniqueIdForChangeProperty(Insertion) as well as by
// (Deletion). A consumer takes a deletion over first.
class KQPairing : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString kqUniqueId() const;
    void setKqUniqueId(const QString &uniqueId);
    QString kqSessionId() const;
    void setKqSessionId(const QString &sessionId);
    QDateTime kqLastSync() const;
    void setKqLastSync(const QDateTime &moment);
    KQMaster *master() const;
    void setMaster(KQMaster *master);
    KQSlave *slave() const;
    void setSlave(KQSlave *slave);

    // Master side.
    void createMasterChangeWithDictionary(const QVariantMap &change);
    // Widens the master's changes of that record (any kind: a creation stays
    // a creation) with the attribute names, each once, and the new date; a
    // new update change when the record has none.
    void updateMasterChangeWithDictionary(const QVariantMap &change);
    void deleteMasterChangeWithDictionary(const QVariantMap &change);
    // Deletes the master's changes of the record, of every kind.
    void removeInsertedMasterChangeWithDictionary(const QVariantMap &change);

    // Slave side: every call records a new change, never merged, without
    // attribute names.
    void createSlaveChangeWithDictionary(const QVariantMap &change);
    void updateSlaveChangeWithDictionary(const QVariantMap &change);
    void deleteSlaveChangeWithDictionary(const QVariantMap &change);
    void removeInsertedSlaveChangeWithDictionary(const QVariantMap &change);

    // The distinct record ids of one side's changes of a kind (KQChange::Kind),
    // or of every kind for -1.
    QSet<QString> masterChangesUniqueIdForChangeProperty(qint64 kind) const;
    QSet<QString> slaveChangesUniqueIdForChangeProperty(qint64 kind) const;
    // One master change of the record (any one of several), or nothing.
    KQChange *masterChangeForKqUniqueId(const QString &uniqueId) const;
    void cleanMasterChanges();

    void awakeFromInsert() override;

private:
    KQChange *recordChange(const QVariantMap &change, int kind, bool onMaster, bool withAttributes);
};
