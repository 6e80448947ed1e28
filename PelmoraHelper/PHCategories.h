#pragma once

#include "PHQuickEntryPanel.h"

#include "WBRKCategoryLookup.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

namespace platform {
class UserDefaults;
}

// Pelmora's categories as the helper shows them, read from the category
// store afresh each time (Pelmora may have changed them meanwhile). The
// store is never created here: without it there is only "No Category".
namespace PHCategories {

QList<PHQuickEntryPanel::Category> noneOnly();
// Whether the category store opens: it is missing until Pelmora has run once.
bool storeOpens(const QString &storePath);
// The categories that allow tasks, "No Category" first and the rest in the
// user's order (kept in `defaults`, the standard defaults when null).
QList<PHQuickEntryPanel::Category> forTasks(const QString &storePath, platform::UserDefaults *defaults = nullptr);
// The colour of every category by unique id ("No Category" has none).
QHash<QString, QColor> colors(const QString &storePath);
// The name and colour of a category by unique id, read from the store at
// each question (nothing without the store or the category): what the task
// store writes beside a task's category id.
WBRKCategoryLookup calendarLookup(const QString &storePath);

} // namespace PHCategories
