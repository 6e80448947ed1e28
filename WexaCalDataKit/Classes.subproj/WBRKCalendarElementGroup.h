#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QByteArray>

// A row of the task and event source lists (abstract base of the group
// entities): its title, order, flags, search text and the record it stands
// for.
class WBRKCalendarElementGroup : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKCalendarElementGroup(QObject *parent = nullptr);
    ~WBRKCalendarElementGroup() override;

    QString name() const;
    void setName(const QString &name);
    bool isEditable() const; // NO when unset
    void setIsEditable(bool editable);
    qint16 order() const; // 0 when unset
    void setOrder(qint16 order);
    bool isSelectable() const; // NO when unset
    void setIsSelectable(bool selectable);
    QString search() const;
    // An empty text is stored as none.
    void setSearch(const QString &search);
    QString reference() const;
    void setReference(const QString &reference);
    QString refUID() const;
    void setRefUID(const QString &refUID);
};
