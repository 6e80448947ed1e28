#include "WABTaskFromCommunication.h"

#include "WABRecordFromCommunication.h"

#include "WABModuleRegistration.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalWindowController.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"

WABTaskFromCommunication *WABTaskFromCommunication::sharedInstance()
{
    static WABTaskFromCommunication *instance = new WABTaskFromCommunication;
    return instance;
}

void WABTaskFromCommunication::registerClass()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskFromCommunication"), [] { return sharedInstance(); });
}

WABTaskFromCommunication::WABTaskFromCommunication(QObject *parent)
    : QObject(parent)
{
}

QObject *WABTaskFromCommunication::createTaskFromRecords(const QVariantList &records, const QString &summary,
                                                         const QDateTime &start)
{
    QObject *task = makeTaskFromRecords(records, summary, start);
    openNewTask(task);
    return task;
}

QObject *WABTaskFromCommunication::makeTaskFromRecords(const QVariantList &records, const QString &summary,
                                                       const QDateTime &start)
{
    WABTaskLocalModel *model = m_model ? m_model : WABTaskLocalModel::sharedInstance();
    WBRKTodoManager *store = model ? model->todoManager() : nullptr;
    return WABRecordFromCommunication::make<WBRKTodo>(store, QStringLiteral("Todo"), records, [&](WBRKTodo *task) {
        task->setSummary(summary);
        task->setDtstart(start);
    });
}

void WABTaskFromCommunication::openNewTask(QObject *record)
{
    auto *task = qobject_cast<WBRKTodo *>(record);
    WABTaskLocalModel *model = m_model ? m_model : WABTaskLocalModel::sharedInstance();
    if (!task || !model || !model->todoManager())
        return;
    WABTaskLocalWindowController::sharedInstance()->editTask(task, true, model->todoManager());
}

PELMORA_REGISTER_MODULE(WABTaskFromCommunication, WABTaskFromCommunication::registerClass)
