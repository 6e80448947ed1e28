#pragma once

#include "WABSourceOutlineController.h"

#include <QPointer>

// The events sources outline: the local events, then the peers of the
// event sharing plug-in and the event trash when their classes are there.
// Found by the class name "WABEventPluginController".
class WABEventPluginController : public WABSourceOutlineController
{
    Q_OBJECT

public:
    static WABEventPluginController *sharedInstance();

    Q_INVOKABLE void reloadEventPluginNode(const WFKNodePtr &node) { reloadPluginNode(node); }

private:
    WABEventPluginController();
    // The local events' node, from the process's model (made on first call).
    WFKNodePtr localNode();

    QPointer<QObject> m_watchedModel;
};
