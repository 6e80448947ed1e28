#pragma once

#include <QTimeZone>

#include <optional>

class QObject;
class WTKLabelDateRowView;

// Binds the unit fields of a date (or date-time) row to a date key of the
// object, each through a new transformer of its unit whose reference row is
// the row; with a zone, the fields split and join dates in it, otherwise in
// the default time zone. The check box of the row, when asked, follows
// whether the object has the date. A read-only binding shows the date and
// never writes it back. A key holding days kept as 12:00 GMT (a task's
// dates) shows the day each stands for, in any zone.
enum class WTKDateRowValues { Moments, GmtNoonDays };
void WTKBindDateRow(WTKLabelDateRowView *row, QObject *object, const QString &keyPath,
                    const std::optional<QTimeZone> &zone, bool withCheckBox, bool readOnly = false,
                    WTKDateRowValues values = WTKDateRowValues::Moments);
// Also takes the keeper below away.
void WTKUnbindDateRow(WTKLabelDateRowView *row);

// Keeps the time between the object's start and end when the user moves the
// start in a bound start row: each date the row writes moves the end by as
// much, as a calendar does, so an end never stays behind a start moved past
// it. Dates set by program move nothing. Binding the row again replaces the
// keeper; WTKUnbindDateRow removes it.
void WTKKeepDurationWhenStartMoves(WTKLabelDateRowView *startRow, QObject *object, const QString &startKey,
                                   const QString &endKey);
