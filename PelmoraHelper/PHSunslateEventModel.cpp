#include "PHSunslateEventModel.h"

#include "WBRKDayWindows.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "PHCategories.h"

#include "WABCategoryController.h"

#include "platform/foundation/Paths.h"
#include "platform/objectstore/ObjectStoreError.h"

PHSunslateEventModel::PHSunslateEventModel(const QString &path, const QString &categoryStorePath, QObject *parent)
    : PHSunslateCalendarElementModel(parent)
    , m_categoryStorePath(categoryStorePath.isEmpty() ? WABCategoryController::defaultStorePath() : categoryStorePath)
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
    m_manager->setShouldCreateMetadata(true);
    m_manager->setMetadataDirectoryPath(platform::paths::metadataCacheFolder() + QStringLiteral("/Events"));
    m_manager->setMetadataFileExtension(QStringLiteral("nv4event"));
    m_manager->setCategoryController(PHCategories::calendarLookup(m_categoryStorePath));
    fillUnsetDates(now);
    platform::ObjectStoreError error;
    if (m_manager->isOpen() && !m_manager->saveToArchive(&error))
        reportOpeningSaveFailure(QStringLiteral("Events"), error);
    useStoredStateOnConflict(m_manager->managedObjectContext());
}

bool PHSunslateEventModel::saveDataSource()
{
    return m_manager && m_manager->saveToArchive();
}
