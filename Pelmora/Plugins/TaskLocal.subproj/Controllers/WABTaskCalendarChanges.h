#pragma once

#include <QString>

#include <functional>

class QObject;
class WABTaskLocalController;
class WABTaskPaneStatus;
class WBRKTodo;

// What the month view of the tasks pane changes: a title typed in place, a
// task dragged to another day (its start and due days move by as many days
// as its first day did), a copy dropped on a day. A generated occurrence
// asks whether only it or its whole series changes; attendees are flagged
// for an update, occurrences made again, the store saved.
class WABTaskCalendarChanges
{
public:
    WABTaskCalendarChanges(WABTaskLocalController &pane, WABTaskPaneStatus &status);

    void retitle(QObject *item, const QString &newTitle);
    // The changed task; null when nothing changed.
    WBRKTodo *change(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply);
    void moveItem(QObject *item, int tag);
    void duplicateItem(QObject *item, int tag);

private:
    WABTaskLocalController &m_pane;
    WABTaskPaneStatus &m_status;
};
