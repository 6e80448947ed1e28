#include "WBRKRemoteEventManager.h"

#include "WBRKCalendarElementStore.h"
#include "WBRKEventGroup.h"
#include "WBRKRemoteCalendarStore.h"

WBRKRemoteEventManager::WBRKRemoteEventManager(
    const QByteArray &data, const WBRKDayWindows &windows, QObject *parent)
    : WBRKEventManager(QString(), windows, parent)
    , m_remote(std::make_unique<WBRKRemoteCalendarStore>(
          QStringLiteral("WBRKRemoteEventManager"), QStringLiteral("EventGroup"), QString()))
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
    return m_remote->loadFromData(*store, data, windows);
}

void WBRKRemoteEventManager::setupEventFilterNodes()
{
    m_remote->setupFilterNodes(managedObjectContext(), "setupEventFilterNodes");
}

bool WBRKRemoteEventManager::reset()
{
    m_remote->forget();
    resetContents();
    return true;
}

bool WBRKRemoteEventManager::isValid() const
{
    return m_remote->isValid();
}
void WBRKRemoteEventManager::setIsValid(bool valid)
{
    m_remote->setIsValid(valid);
}
WBRKEventGroup *WBRKRemoteEventManager::allEventGroup() const
{
    return qobject_cast<WBRKEventGroup *>(m_remote->allGroup());
}
void WBRKRemoteEventManager::setAllEventGroup(WBRKEventGroup *group)
{
    m_remote->setAllGroup(group);
}
WBRKEventGroup *WBRKRemoteEventManager::filtersGroup() const
{
    return qobject_cast<WBRKEventGroup *>(m_remote->filtersGroup());
}
void WBRKRemoteEventManager::setFiltersGroup(WBRKEventGroup *group)
{
    m_remote->setFiltersGroup(group);
}
QHash<QString, platform::ManagedObject *> &WBRKRemoteEventManager::eventFilterNodes()
{
    return m_remote->filterNodes();
}
