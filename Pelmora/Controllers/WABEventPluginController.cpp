#include "WABEventPluginController.h"

#include "WABEventLocalModel.h"

#include <QMutex>

WABEventPluginController *WABEventPluginController::sharedInstance()
{
    static QMutex lock;
    static WABEventPluginController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABEventPluginController;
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
            QStringLiteral("WABSBUIDEvent")}},
          [] { return WABEventLocalModel::sharedInstance()->pluginEventNode(); })
{
}
