#pragma once

#include "WABSourceOutlineController.h"

#include <QPointer>

// The task sources outline: the local tasks, then the peers of the task
// sharing plug-in and the task trash when their classes are there. Found
// by the class name "WABTaskPluginController".
class WABTaskPluginController : public WABSourceOutlineController
{
    Q_OBJECT

public:
    static WABTaskPluginController *sharedInstance();

    Q_INVOKABLE void reloadTaskPluginNode(const WFKNodePtr &node) { reloadPluginNode(node); }

private:
    WABTaskPluginController();
    // The local tasks' node, from the process's model, whose recounts redraw
    // its row.
    WFKNodePtr watchedLocalNode();

    QPointer<QObject> m_watchedModel;
};
