#include "WABSHProgramPeriod.h"

#include "WABCalendarFilterController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

namespace WABSHProgramPeriod {

std::optional<std::pair<QDateTime, QDateTime>> shownBy(const QString &paneClassName)
{
    QObject *pane = platform::ClassRegistry::sharedInstance(paneClassName);
    QObject *filter = nullptr;
    if (!pane || !QMetaObject::invokeMethod(pane, "filterController", Qt::DirectConnection, Q_RETURN_ARG(QObject *, filter)))
        return std::nullopt;
    auto *calendarFilter = qobject_cast<WABCalendarFilterController *>(filter);
    if (!calendarFilter)
        return std::nullopt;
    return calendarFilter->filteredDatesBounds();
}

} // namespace WABSHProgramPeriod
