#pragma once

#include "WABTaskLocalModel.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QList>
#include <QVariant>

// Small helpers the task controllers share.
namespace WABTaskRecords {

// The manager of the local tasks, null while there is no model.
inline WBRKTodoManager *modelStore()
{
    WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance();
    return model ? model->todoManager() : nullptr;
}

// The tasks among the values of a list; anything else is skipped.
inline QList<WBRKTodo *> tasksOf(const QVariantList &values)
{
    QList<WBRKTodo *> tasks;
    for (const QVariant &value : values)
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            tasks << task;
    return tasks;
}

// A task received through a subscription: only its organizer changes it.
inline bool isSubscribed(const WBRKTodo *task)
{
    return task && task->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
}

} // namespace WABTaskRecords
