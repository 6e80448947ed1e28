#pragma once

#include "platform/objectstore/ManagedObject.h"

class WBRKTodo;

// The calendar side of a category (entity "Category"): one record per
// category id the tasks and events of a store are filed under. The context's
// id table follows the record's id.
class WBRKCategory : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKCategory(QObject *parent = nullptr);

    QString uniqueId() const; // empty when unset
    void setUniqueId(const QString &uniqueId);

    QList<WBRKTodo *> todos() const;
    void addTodosObject(WBRKTodo *todo);
    void addTodos(const QList<WBRKTodo *> &todos);
    void removeTodosObject(WBRKTodo *todo);
    void removeTodos(const QList<WBRKTodo *> &todos);
    void intersectTodos(const QList<WBRKTodo *> &todos);

    // By unique id: -1, 0 or +1.
    int compare(const WBRKCategory *other) const;

    void prepareForDeletion() override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
};
