#include "PHSunslateTaskModel.h"

#include "PHCategories.h"

#include "WABCategoryController.h"
#include "WBRKTodoManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/objectstore/ObjectStoreError.h"
#include "platform/foundation/Paths.h"

PHSunslateTaskModel::PHSunslateTaskModel(const QString &path, const QString &categoryStorePath, QObject *parent)
    : PHSunslateCalendarElementModel(parent)
    , m_categoryStorePath(categoryStorePath.isEmpty() ? WABCategoryController::defaultStorePath() : categoryStorePath)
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
    // The tasks the helper makes or changes get their search files, in the
    // folder and form Pelmora's own task store writes.
    m_manager->setShouldCreateMetadata(true);
    m_manager->setMetadataDirectoryPath(platform::paths::metadataCacheFolder() + QStringLiteral("/Tasks"));
    m_manager->setMetadataFileExtension(QStringLiteral("nv4task"));
    m_manager->setCategoryController(PHCategories::calendarLookup(m_categoryStorePath));
    fillUnsetDates(now);
    platform::ObjectStoreError error;
    if (m_manager->isOpen() && !m_manager->saveToArchive(&error))
        reportOpeningSaveFailure(QStringLiteral("Tasks"), error);
    useStoredStateOnConflict(m_manager->managedObjectContext());
}

bool PHSunslateTaskModel::saveDataSource()
{
    return m_manager && m_manager->saveToArchive();
}
