#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>

class WBRKTodo;
class WBRKEvent;

// A plain record tied to one task or one event, with a date: the base of the
// modification and invitation records.
class WBRKOwnedRecord : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKOwnedRecord(QObject *parent = nullptr);

    QDateTime date() const;
    void setDate(const QDateTime &date);
    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *todo);
    WBRKEvent *event() const;
    using QObject::event; // the accessor leaves QObject's event handler visible
    void setEvent(WBRKEvent *event);

protected:
    QString text(const QString &key) const;
    void setText(const QString &text, const QString &key);
};
