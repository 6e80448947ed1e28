#include "PHSunslateEventModel.h"

#include "WBRKDayWindows.h"
#include "WBRKEventManager.h"

#include "platform/foundation/Log.h"

PHSunslateEventModel::PHSunslateEventModel(const QString &path, QObject *parent)
    : PHSunslateCalendarElementModel(parent)
{
    loadEventManagerWithContentsOfFile(path);
}

PHSunslateEventModel::~PHSunslateEventModel() = default;

void PHSunslateEventModel::loadEventManagerWithContentsOfFile(const QString &path)
{
    m_manager.reset();
    const QDateTime now = QDateTime::currentDateTime();
    WBRKDayWindows windows;
    windows.kind = WBRKDayWindows::Kind::Ranges;
    windows.ranges = {{now, now.addDays(30)}};
    m_manager = std::make_unique<WBRKEventManager>(path, windows);
    m_manager->setShouldManageAlarms(true);
    fillUnsetDates(now);
    if (m_manager->isOpen() && !m_manager->saveToArchive())
        platform::log(QStringLiteral("Error during Events store save: %1").arg(path));
}

bool PHSunslateEventModel::saveDataSource()
{
    return m_manager && m_manager->saveToArchive();
}
