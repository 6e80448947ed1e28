#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class KQChange;
class KQPairing;

// What a master and a slave have alike: a name, their pairing and the set of
// changes recorded on their side. Changes are also looked up by the changed
// record's unique id through an index kept beside the relationship.
class KQPairingSide : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString kqUniqueId() const;
    void setKqUniqueId(const QString &uniqueId);
    QString kqName() const;
    void setKqName(const QString &name);
    KQPairing *pairing() const;
    void setPairing(KQPairing *pairing);

    // Unordered.
    QList<KQChange *> changes() const;
    void addChangesObject(KQChange *change);
    void removeChangesObject(KQChange *change);

    // The changes of this side whose kqUniqueId is the given record id.
    QList<KQChange *> changesForKqUniqueId(const QString &uniqueId) const;
    // The distinct record ids of this side's changes of one kind, or of every
    // kind for -1.
    QSet<QString> changesUniqueIdForChangeProperty(qint64 kind) const;
    // Deletes every change of this side from the context.
    void cleanAllChanges();
    // "--- <Master|Slave> N changes ---" and a line feed, then one line per
    // change in date order.
    QString prettyPrintChanges() const;

    void awakeFromInsert() override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
        const QList<platform::ManagedObject *> &objects) override;

protected:
    // "Master" or "Slave", for the dump.
    virtual QString sideName() const = 0;

private:
    friend class KQChange;
    // Called by a change of this side whose record id changed.
    void invalidateIndex();
    void ensureIndex() const;
    mutable QHash<QString, QList<KQChange *>> m_index;
    mutable qsizetype m_indexedCount = -1; // -1: not built
};
