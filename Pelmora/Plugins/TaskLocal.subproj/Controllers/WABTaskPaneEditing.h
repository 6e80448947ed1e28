#pragma once

#include "WABTaskDeletion.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class WABProjectStep;
class WABTaskLocalController;
class WCLKTaskKeyNoteController;
class WBRKTodo;

// The editing commands of the tasks pane: copy and paste as iCalendar
// texts, windows to edit, open or make tasks (with the options of the
// status segment and of the selected source), deletion by the rules of
// repeating tasks, categories and projects given to tasks.
class WABTaskPaneEditing
{
public:
    explicit WABTaskPaneEditing(WABTaskLocalController &pane);

    void copySelected();
    void paste();
    int insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds);
    // Whether a window or the details pane's quick edit edits the task.
    bool isEditedElsewhere(const WBRKTodo *task) const;
    QVariantMap newTaskOptions() const;
    WCLKTaskKeyNoteController *newTaskWithLinks(const QVariantList &records, const QVariantList &attendees);
    WABTaskDeletion::Outcome removeTasks(const QList<WBRKTodo *> &tasks, WABTaskDeletion::Questions questions = {});
    void removeSelectedTasks();
    void markWithCategory(const QString &categoryId, const QList<WBRKTodo *> &tasks);
    bool addAsProjectResource(WABProjectStep *step, const QList<WBRKTodo *> &tasks);
    void editTasks(const QList<WBRKTodo *> &tasks);
    void openSelected();
    void showParent(int row);

private:
    void editTask(WBRKTodo *task, bool *stop);

    WABTaskLocalController &m_pane;
};
