#include "WABTaskFromCommunication.h"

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
    if (!store || !store->managedObjectContext() || !store->primaryStore())
        return nullptr;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, store->primaryStore());
    task->setSummary(summary);
    task->setDtstart(start);
    if (!store->saveToArchive()) {
        // A task that could not be written is not left behind half made.
        context->deleteObject(task);
        return nullptr;
    }
    if (QObject *links = platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager")); links && !records.isEmpty()) {
        bool linked = false;
        QMetaObject::invokeMethod(links, "linkObjects", Qt::DirectConnection, Q_RETURN_ARG(bool, linked),
                                  Q_ARG(QVariantList, records), Q_ARG(QObject *, task));
    }
    return task;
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
