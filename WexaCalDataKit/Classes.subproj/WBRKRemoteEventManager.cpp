#include "WBRKRemoteEventManager.h"

#include "WBRKCalendarElementStore.h"
#include "WBRKEventGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteCalendarLoading.h"

#include "platform/foundation/Log.h"

using platform::log;

WBRKRemoteEventManager::WBRKRemoteEventManager(
    const QByteArray &data, const WBRKDayWindows &windows, QObject *parent)
    : WBRKEventManager(QString(), windows, parent)
{
    setShouldCreateMetadata(false);
    setMetadataDirectoryPath(QString());
    setMetadataFileExtension(QString());
    loadFromData(data, windows);
}

WBRKRemoteEventManager::~WBRKRemoteEventManager() = default;

bool WBRKRemoteEventManager::loadFromData(const QByteArray &data, const WBRKDayWindows &windows)
{
    // The cache of never-ending sources is rebuilt from what this load adds.
    forgetInfiniteSources();
    const std::unique_ptr<WBRKCalendarElementStore> store = WBRKCalendarElementStore::forEventManager(this);
    if (!WBRKRemoteCalendarLoading::loadComponents(*store, data, windows))
        return false;
    platform::ObjectStoreError error;
    const bool saved = managedObjectContext()->save(&error);
    if (!saved)
        log(QStringLiteral(
            "WBRKRemoteEventManager,loadFromData:createOccurencesOnlyIfIsBetweenDates: error during "
            "save:%1\n%2")
                .arg(error.message, error.description()));
    m_isValid = saved;
    return saved;
}

WBRKEventGroup *WBRKRemoteEventManager::insertGroup(qint16 order)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    auto *group = context->insertNewObject<WBRKEventGroup>(QStringLiteral("EventGroup"));
    if (!group)
        return nullptr;
    context->assignObjectToPersistentStore(group, inMemoryStore());
    group->setOrder(order);
    group->setIsEditable(false);
    return group;
}

void WBRKRemoteEventManager::setupEventFilterNodes()
{
    m_filtersGroup = insertGroup(10);
    if (m_filtersGroup)
        m_filtersGroup->setIsSelectable(false);
    m_allEventGroup = insertGroup(9);
    platform::ObjectStoreError error;
    if (!managedObjectContext()->save(&error))
        log(QStringLiteral("WBRKRemoteEventManager,setupEventFilterNodes error while saving:%1\n%2")
                .arg(error.message, error.description()));
}

bool WBRKRemoteEventManager::reset()
{
    m_allEventGroup = nullptr;
    // The context forgets the heading record too; it is made again at the next set-up.
    m_filtersGroup = nullptr;
    m_eventFilterNodes.clear();
    resetContents();
    m_isValid = false;
    return true;
}
