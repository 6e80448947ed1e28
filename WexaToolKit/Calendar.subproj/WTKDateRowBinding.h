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
// never writes it back.
void WTKBindDateRow(WTKLabelDateRowView *row, QObject *object, const QString &keyPath,
                    const std::optional<QTimeZone> &zone, bool withCheckBox, bool readOnly = false);
void WTKUnbindDateRow(WTKLabelDateRowView *row);
