#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>

// The calendar subscription a task or an event came from (entity
// "SubscribeInfo"); its elements are read-only in the application.
class WBRKSubscribeInfo : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKSubscribeInfo(QObject *parent = nullptr);

    QString summary() const;
    void setSummary(const QString &summary);
    QString url() const;
    void setUrl(const QString &url);
    QString note() const;
    void setNote(const QString &note);
    QDateTime lastUpdate() const;
    void setLastUpdate(const QDateTime &date);
    QVariant autorefresh() const;
    void setAutorefresh(const QVariant &value);
    QVariant removeAlarms() const;
    void setRemoveAlarms(const QVariant &value);
    QVariant removeTodos() const;
    void setRemoveTodos(const QVariant &value);
};
