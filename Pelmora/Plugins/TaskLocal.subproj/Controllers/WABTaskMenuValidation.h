#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Which task commands of the menus, the actions pop-up and the table's
// contextual menu are enabled for the list's selection and calendar mode,
// with the titles of the navigation items and the check marks of the
// priority and label items. Plain functions of what the list shows.
namespace WABTaskMenuValidation {

enum class CalendarMode { All, Day, Week, Month };

struct SelectedTask
{
    QString uniqueId;
    bool isSubscribed = false;
    bool isInvitation = false;
    int priority = 0;
    // Of the task, or of its source for a generated occurrence.
    QSet<QString> categoryIds;
};

struct ListState
{
    CalendarMode calendarMode = CalendarMode::All;
    QList<SelectedTask> selection; // in selection order; the last one is "last selected"
    // The task the details pane quick-edits, if any.
    QString quickEditedTaskId;
    bool detailsPaneDisplayed = false;
};

struct MenuItem
{
    QString action;            // "edit:", "changePriority:", ...
    int tag = 0;               // the priority of a priority item
    QString categoryId;        // the category of a label item
    bool inProjectMenu = false;
};

struct ItemState
{
    bool enabled = true;
    bool checked = false;
    QString title; // a new title when the rule retitles the item
};

ItemState validateMenuItem(const MenuItem &item, const ListState &state);
// Whether a command acts on the selected tasks, so waits for one.
bool needsSelection(const QString &action);

} // namespace WABTaskMenuValidation
