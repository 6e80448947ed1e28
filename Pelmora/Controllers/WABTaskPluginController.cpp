#include "WABTaskPluginController.h"

#include "WABTaskLocalModel.h"

#include <QMutex>

WABTaskPluginController *WABTaskPluginController::sharedInstance()
{
    static QMutex lock;
    static WABTaskPluginController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABTaskPluginController;
    return instance;
}

WABTaskPluginController::WABTaskPluginController()
    : WABSourceOutlineController(
          {QStringLiteral("taskPluginOutlineView"), QStringLiteral("WABTaskNodeChangedNotification"),
           "pluginTaskNode", "pluginTaskNodeSelectionDidChange",
           {QStringLiteral("WABMosswickController"), QStringLiteral("WABTrashTaskController")},
           QStringLiteral("TasksStrings"),
           // Local tasks dropped onto a peer's row are copied to that peer;
           // shared tasks dropped onto the local row are copied there.
           {QStringLiteral("WABURITask"), QStringLiteral("WABRDVUIDTask"), QStringLiteral("WABIPODUIDTask")}},
          [] { return WABTaskLocalModel::sharedInstance()->pluginTaskNode(); })
{
}
