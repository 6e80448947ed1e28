#pragma once

// Decisions shared by the edition tabs, as plain functions.

#include <QList>
#include <QtGlobal>
#include <qnamespace.h>
#include <QString>
#include <QStringList>
#include <QUrl>

class WCKRecord;

// The tab's title: format (with one %@, or one %1) filled with the
// contact's first and last names, or with the localized "Somebody" when it
// has neither.
QString wabkEditionTabTitle(const WCKRecord &contact, const QString &format);

// The first day of the week of the dates tab's calendar from the user
// default "3_FirstDay" (0 Sunday, 1 Monday ... 6 Saturday); any other number
// gives Sunday, the default's own default.
Qt::DayOfWeek wabkFirstDayOfWeek(qint64 firstDay);

// The addresses a drop of links adds to the web pages: every link but local
// files and empty ones, as text, in order.
QStringList wabkDroppedWebAddresses(const QList<QUrl> &urls);

// The row whose cell a key ending a cell edit in the custom fields moves to:
// Tab the next row (after the last, the first), Shift-Tab the previous one
// (before the first, the last); Return and other keys stay (-1).
enum class WABKTextMovement { Other, Return, Tab, Backtab };
int wabkCustomFieldNextRow(int row, int rowCount, WABKTextMovement movement);

// Custom fields as both views list them: the primary field first, then the
// others by name (case-insensitive) exactly as the details view orders its
// custom-field rows, in a new multi-value; the contact's own
// value is left as it is.
namespace platform {
class ABMultiValue;
class ABMutableMultiValue;
}
platform::ABMutableMultiValue wabkArrangedCustomFields(const platform::ABMultiValue &fields);
