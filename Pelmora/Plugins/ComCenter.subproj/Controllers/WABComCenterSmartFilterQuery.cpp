#include "WABComCenterSmartFilterQuery.h"

#include "WABComCenterRecordValues.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"
#include "WFKPredicateAdditions.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QTime>

namespace WABComCenterSmartFilterQuery {

QVariantMap weekVariables(const QDateTime &now, int firstDay)
{
    const int first = firstDay >= 0 && firstDay <= 6 ? firstDay : 1;
    const QDate today = now.date();
    const int weekday = today.dayOfWeek() % 7; // 0 Sunday ... 6 Saturday
    const QDate start = today.addDays(-((weekday - first + 7) % 7));
    const auto begin = [](const QDate &day) { return QDateTime(day, QTime(0, 0)); };
    const auto end = [](const QDate &day) { return QDateTime(day, QTime(23, 59, 59)); };
    return {{QStringLiteral("THIS_WEEK_START"), begin(start)},
            {QStringLiteral("THIS_WEEK_END"), end(start.addDays(6))},
            {QStringLiteral("LAST_WEEK_START"), begin(start.addDays(-7))},
            {QStringLiteral("LAST_WEEK_END"), end(start.addDays(-1))}};
}

platform::Predicate predicateForFormat(const QString &format, const QDateTime &now, int firstDay, QString *error)
{
    if (format.isEmpty())
        return {};
    const platform::Predicate relative =
        WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(format, {}, now, error);
    if (!relative.isValid())
        return {};
    return relative.predicateWithSubstitutionVariables(weekVariables(now, firstDay));
}

bool evaluate(const platform::Predicate &predicate, const WCMKCoreRecord *record)
{
    return predicate.isValid() && predicate.evaluateWithObject(WABComCenterRecordValues::valuesForRecord(record));
}

QList<platform::ManagedObject *> recordsForFormat(const QString &format, const QDateTime &now, int firstDay)
{
    const platform::Predicate predicate = predicateForFormat(format, now, firstDay);
    if (!predicate.isValid())
        return {};
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    if (!context)
        return {};
    platform::FetchRequest request(QStringLiteral("CoreRecord"));
    QList<platform::ManagedObject *> found;
    for (platform::ManagedObject *object : context->executeFetchRequest(request)) {
        if (evaluate(predicate, qobject_cast<WCMKCoreRecord *>(object)))
            found << object;
    }
    return found;
}

} // namespace WABComCenterSmartFilterQuery
