#pragma once

class QObject;
class WABTaskLocalController;
class WBRKTodo;

// What the task windows and the details pane ask of the tasks pane as
// their document delegate: whether a task may be changed, its save (a new
// window's task inserted, an occurrence detached, its occurrences made
// again for the coming week and the period shown, alarms scheduled again)
// and the closing of its occurrences' windows.
class WABTaskPaneDocument
{
public:
    explicit WABTaskPaneDocument(WABTaskLocalController &pane);

    bool mayEditDocument(QObject *document);
    bool mayEditTask(WBRKTodo *task, QObject *asker);
    void closeRecurTodoWindows(QObject *document);
    void expandTaskAgain(WBRKTodo *task, bool fromShownPeriod);
    void saveDocument(QObject *document);

private:
    // The task's occurrences for the coming week and the period shown;
    // `fromShownPeriod` first sets the rule's reference date to that period's end.
    void expandRecurrence(WBRKTodo *task, bool fromShownPeriod);
    // The save of a new task's window: a new task of the local store that
    // takes what was typed; null for any other document.
    WBRKTodo *insertTaskOfNewWindow(QObject *document);

    WABTaskLocalController &m_pane;
};
