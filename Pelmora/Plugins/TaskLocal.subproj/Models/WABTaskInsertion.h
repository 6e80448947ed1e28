#pragma once

#include "WBRKTodoManager.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <optional>

class WBRKTodo;

// Tasks inserted from iCalendar texts: the clipboard, the helper's quick
// entries and the sharing plug-in. Each becomes a new local task with a
// fresh unique id, never an invitation, its alarms only of the kinds that
// cannot open files or run procedures. Nothing is saved here.
namespace WABTaskInsertion {

struct Result
{
    QList<WBRKTodo *> inserted;
    int skipped = 0;              // texts that did not parse into a task
    bool refused = false; // the category list did not pair with the texts: nothing inserted
};

// `categoryIds`, when given, pairs with the texts (an invalid or null entry
// is no category). A list of another length is logged and refuses the
// whole call: which category goes with which task cannot be told.
// Recurring tasks get their occurrences in the windows.
Result insertTodos(WBRKTodoManager *store, const QStringList &icsTexts,
                   const std::optional<QVariantList> &categoryIds, const QList<WBRKDateWindow> &windows);

} // namespace WABTaskInsertion
