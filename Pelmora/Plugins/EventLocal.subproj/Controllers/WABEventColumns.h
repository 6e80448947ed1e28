#pragma once

#include "WABTableColumns.h"

#include <QStringList>

// The columns of the event tables: the events list of the Events tab
// (fifteen) and the events of a contact (fourteen, without the type image),
// in the order they are made. Identifiers are the attribute names the
// calendar library uses; the attribute is what the model reads.
namespace WABEventColumns {

struct Column
{
    WABTableColumns::Column column;
    QString key; // the event attribute the column shows ("" for drawn columns)
};

const QList<Column> &listColumns();
const QList<Column> &contactColumns();
QStringList identifiers(const QList<Column> &columns);
QStringList keys(const QList<Column> &columns);
// The header of a column: empty for the narrow image columns (their title
// is the tool tip), else its text.
QString header(const QString &identifier);
QString toolTip(const QString &identifier);
// The picture its header shows for a title (WABHeaderArtwork's name), empty
// for a titled column.
QString headerImageName(const QString &identifier);
// The columns shown, in this order, when no layout was saved: the events
// list's and a contact's events'.
QStringList registeredColumns();
// What "Reset To Default" keeps of the given columns, in their order:
// every one but the comments, attachments, attendees, type, address and
// category columns.
QStringList resetToDefaults(const QStringList &columns);
// Title, start and end cannot be hidden.
bool columnShouldHide(const QString &identifier);

} // namespace WABEventColumns
