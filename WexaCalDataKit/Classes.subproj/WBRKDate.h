#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>

class WBRKTodo;
class WBRKEvent;

// An exception date (entity "ExDate"): the start of an occurrence that the
// rule of its task or event skips. It belongs to exactly one owner.
class WBRKDate : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKDate(QObject *parent = nullptr);

    QDateTime date() const;
    void setDate(const QDateTime &date);
    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *todo);
    WBRKEvent *event() const;
    void setEvent(WBRKEvent *event);

    bool validateForInsert(platform::ObjectStoreError *error) override;
    bool validateForUpdate(platform::ObjectStoreError *error) override;
    // An exception date its owner let go of means nothing any more: it is
    // removed (now or on the next turn, by the fix mode). Always true.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency);
};
