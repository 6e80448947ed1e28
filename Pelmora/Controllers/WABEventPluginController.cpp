#include "WABEventPluginController.h"

#include "WABEventLocalModel.h"

WABEventPluginController *WABEventPluginController::sharedInstance()
{
    // Made once, on the first call from any thread.
    static WABEventPluginController *const instance = new WABEventPluginController;
    return instance;
}

WABEventPluginController::WABEventPluginController()
    : WABSourceOutlineController(
          {QStringLiteral("eventPluginOutlineView"), QStringLiteral("WABEventNodeChangedNotification"),
           "pluginEventNode", "pluginEventNodeSelectionDidChange",
           {QStringLiteral("WABHalvernController"), QStringLiteral("WABTrashEventController")},
           QStringLiteral("EventsStrings"),
           // Events of the local store and of a peer's calendar; the other
           // two are written by no part of the program.
           {QStringLiteral("WABUIDEvent"), QStringLiteral("WABRDVUIDEvent"), QStringLiteral("WABPBUIDEvent"),
            QStringLiteral("WABSBUIDEvent")},
           /*triangleCells=*/true},
          [this] { return localNode(); })
{
}

WFKNodePtr WABEventPluginController::localNode()
{
    // The model is watched from the first time its node is shown: a save
    // recounts the node and its row shows the new count at once.
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    if (m_watchedModel != model) {
        m_watchedModel = model;
        connect(model, &WABEventLocalModel::pluginEventNodeChanged, this,
                [this, model] { reloadEventPluginNode(model->pluginEventNode()); });
    }
    return model->pluginEventNode();
}
