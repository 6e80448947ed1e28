#pragma once

#include "WFKNode.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>

class QMimeData;
class WABTaskLocalController;
class WBRKTodo;

// Drops on the tasks pane and drags out of it. A drop on the list (see
// WABTaskListDrop): communications and mail messages open a new task
// linked to them with their people as attendees, contacts one with them as
// attendees, calendar files go to the invitation receiver. Shared tasks
// dropped on the local source are copied in. Tasks dragged out go as their
// URIs and iCalendar files and are kept as the last dragged ones.
class WABTaskListDrops
{
public:
    using Opener = std::function<void(const QVariantList &records, const QVariantList &attendees)>;

    explicit WABTaskListDrops(WABTaskLocalController &pane);

    void setOpener(Opener opener) { m_opener = std::move(opener); }
    bool accept(const QMimeData *data);
    int copyDraggedTasksOfClass(const QString &className);
    static bool validateSourceDrop(QMimeData *data, WFKNodePtr node, int childIndex);
    bool acceptSourceDrop(QMimeData *data, WFKNodePtr node, int childIndex);
    std::unique_ptr<QMimeData> dragData(const QList<WBRKTodo *> &tasks);
    QVariantList draggedTasks() const;

private:
    WABTaskLocalController &m_pane;
    Opener m_opener;
    QList<QPointer<WBRKTodo>> m_dragged;
};
