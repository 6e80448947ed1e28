#pragma once

#include "WABTableColumns.h"

#include <QStringList>

// The twenty columns of the task tables (the task list and the tasks of a
// contact), in the order they are made:
// identifier (TASK_*), header, widths and the attribute each shows.
namespace WABTaskForContactColumns {

struct Column
{
    WABTableColumns::Column column;
    QString key; // the task attribute the column shows
};

const QList<Column> &all();
// The columns with the widths of the tasks module's own list, narrower than
// a contact's tab: there the dates, the percentage and the texts have a
// greatest width, so that the columns shown at first fit beside the
// details pane and every title shows whole.
QList<WABTableColumns::Column> taskListColumns();
QStringList identifiers();
QStringList keys();
// The header of a column: empty for the narrow image columns (their title
// is the tool tip).
QString header(const QString &identifier);
QString toolTip(const QString &identifier);
// The picture its header shows for a title (WABHeaderArtwork's name), empty
// for a titled column.
QString headerImageName(const QString &identifier);
// Shown when no layout was saved.
QStringList registeredColumns();
// The columns the user may not hide.
bool columnShouldHide(const QString &identifier);
// What "Reset To Default" keeps of the given columns, in their order.
QStringList resetToDefaults(const QStringList &columns);

} // namespace WABTaskForContactColumns
