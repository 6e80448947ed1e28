#include "PHSunslateTaskModel.h"

#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"

PHSunslateTaskModel::PHSunslateTaskModel(const QString &path, QObject *parent)
    : PHSunslateCalendarElementModel(parent)
{
    loadTodoManagerWithContentsOfFile(path);
}

PHSunslateTaskModel::~PHSunslateTaskModel() = default;

void PHSunslateTaskModel::loadTodoManagerWithContentsOfFile(const QString &path)
{
    m_manager.reset();
    const QDateTime now = QDateTime::currentDateTime();
    m_manager = std::make_unique<WBRKTodoManager>(
        path, WBRKOccurrenceWindows::between({{now, now.addDays(30)}}));
    m_manager->setShouldManageAlarms(true);
    fillUnsetDates(now);
    if (m_manager->isOpen() && !m_manager->saveToArchive())
        platform::log(QStringLiteral("Error during Tasks store save: %1").arg(path));
}

bool PHSunslateTaskModel::saveDataSource()
{
    return m_manager && m_manager->saveToArchive();
}
