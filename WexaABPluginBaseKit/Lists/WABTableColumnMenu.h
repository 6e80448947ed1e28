#pragma once

#include <QStringList>

#include <functional>

class QTableView;

// The header's corner menu of a record list that shows and hides its
// columns: a column the list keeps shown cannot be hidden, and "Reset To
// Default" shows the columns the list names of those it has. The table's
// delegate still hears of added and removed columns. Nothing for a table
// without column management. Without columnShouldHide every column may be
// hidden. columnsChosen runs after each choice made in the menu, for the list
// to store its columns.
namespace WABTableColumnMenu {

void install(QTableView *table, const QStringList &identifiers,
             std::function<bool(const QString &identifier)> columnShouldHide,
             std::function<QStringList(const QStringList &identifiers)> resetToDefaults,
             std::function<void()> columnsChosen);

} // namespace WABTableColumnMenu
