#include "WABTaskPluginController.h"

#include "WABTaskLocalModel.h"

WABTaskPluginController *WABTaskPluginController::sharedInstance()
{
    // Made once, on the first call from any thread.
    static WABTaskPluginController *const instance = new WABTaskPluginController;
    return instance;
}

WABTaskPluginController::WABTaskPluginController()
    : WABSourceOutlineController(
          {QStringLiteral("taskPluginOutlineView"), QStringLiteral("WABTaskNodeChangedNotification"),
           "pluginTaskNode", "pluginTaskNodeSelectionDidChange",
           {QStringLiteral("WABMosswickController"), QStringLiteral("WABTrashTaskController")},
           QStringLiteral("TasksStrings"),
           // Local tasks dropped onto a peer's row are copied to that peer;
           // shared tasks dropped onto the local row are copied there. The
           // lists' marks are taken, and the local list's URIs, which carry
           // its tasks.
           {QStringLiteral("WABUIDTask"), QStringLiteral("WABPBUIDTask"), QStringLiteral("WABSBUIDTask"),
            QStringLiteral("WABRDVUIDTask"), QStringLiteral("WABIPODUIDTask"), QStringLiteral("WABURITask")},
           /*triangleCells=*/true},
          [this] { return watchedLocalNode(); })
{
}

WFKNodePtr WABTaskPluginController::watchedLocalNode()
{
    // A save that adds or removes tasks recounts the node: its row shows the
    // new count at once, whoever saved.
    WABTaskLocalModel *tasks = WABTaskLocalModel::sharedInstance();
    if (m_watchedModel == tasks)
        return tasks->pluginTaskNode();
    m_watchedModel = tasks;
    connect(tasks, &WABTaskLocalModel::pluginTaskNodeChanged, this,
            [this, tasks] { reloadTaskPluginNode(tasks->pluginTaskNode()); });
    return tasks->pluginTaskNode();
}
