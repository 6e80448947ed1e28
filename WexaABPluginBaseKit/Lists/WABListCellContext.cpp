#include "WABListCellContext.h"

#include "WFKCalendar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemModel>

WABListCellContext::WABListCellContext(QAbstractItemModel *model)
    : QObject(model)
{
    Q_ASSERT(model);
    connect(model, &QAbstractItemModel::modelReset, this, &WABListCellContext::forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WABListCellContext::forget);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(platform::UserDefaults::didChangeNotification), nullptr,
        [this](const platform::Notification &) { forget(); });
}

const WABListCellContext::Values &WABListCellContext::values() const
{
    if (!m_values || !m_age.isValid() || m_age.hasExpired(1000)) {
        // The moment in the default zone: the cells compare and convert it
        // without asking the local zone again.
        const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(WFKCalendar::defaultTimeZone());
        m_values = Values{now, WABListDisplaySettings::fromUserDefaults()};
        m_age.start();
    }
    return *m_values;
}
