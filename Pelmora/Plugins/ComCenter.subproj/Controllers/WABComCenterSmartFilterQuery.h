#pragma once

#include "platform/foundation/Predicate.h"

#include <QDateTime>
#include <QVariantMap>

class WCMKCoreRecord;
namespace platform {
class ManagedObject;
}

// The predicate of a smart filter for a given moment: relative-day tokens
// become that day's start or end, and the week variables the calendar weeks
// that begin on firstDay (0 Sunday ... 6 Saturday, "3_FirstDay").
namespace WABComCenterSmartFilterQuery {

QVariantMap weekVariables(const QDateTime &now, int firstDay);
platform::Predicate predicateForFormat(const QString &format, const QDateTime &now, int firstDay,
                                       QString *error = nullptr);
// The records of the store (every kind) that the filter holds for.
QList<platform::ManagedObject *> recordsForFormat(const QString &format, const QDateTime &now, int firstDay);
bool evaluate(const platform::Predicate &predicate, const WCMKCoreRecord *record);

} // namespace WABComCenterSmartFilterQuery
