#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QString>

class KQMaster;
class KQSlave;

// One change of a caller's record that the other side has still to take
// over. Its kqUniqueId is the changed record's unique id, so several changes
// may share it.
class KQChange : public platform::ManagedObject
{
    Q_OBJECT

public:
    enum Kind : int { Insertion = 0, Update = 1, Deletion = 2 };

    using platform::ManagedObject::ManagedObject;

    QString kqUniqueId() const;
    void setKqUniqueId(const QString &uniqueId);
    QString kqEntity() const;
    void setKqEntity(const QString &entity);
    QString kqEntityUniqueId() const;
    void setKqEntityUniqueId(const QString &uniqueId);
    QVariant kqDate() const; // a QDateTime, or nothing
    void setKqDate(const QVariant &date);
    // Names of the changed attributes joined by "," (master side only).
    QVariant kqAttribute() const;
    void setKqAttribute(const QVariant &attributes);
    QVariant kqChangeProperty() const; // Kind as a number, or nothing
    void setKqChangeProperty(const QVariant &kind);

    KQMaster *master() const;
    void setMaster(KQMaster *master);
    KQSlave *slave() const;
    void setSlave(KQSlave *slave);

    void awakeFromInsert() override;
    void didChangeValueForKey(const QString &key) override;

    // Inserts a change whose caller sets its kqUniqueId at once: no fresh
    // unique id is made for it only to be overwritten.
    static KQChange *insertWithoutUniqueId(platform::ManagedObjectContext *context);
};
