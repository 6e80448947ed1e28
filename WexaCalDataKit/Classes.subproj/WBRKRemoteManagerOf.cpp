#include "WBRKRemoteManagerOf.h"

#include "WBRKCalendarElementStore.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"
#include "WBRKRemoteCalendarStore.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"

namespace {

std::unique_ptr<WBRKCalendarElementStore> remoteReadingStore(WBRKEventManager *manager)
{
    return WBRKCalendarElementStore::forEventManager(manager);
}

std::unique_ptr<WBRKCalendarElementStore> remoteReadingStore(WBRKTodoManager *manager)
{
    return WBRKCalendarElementStore::forTodoManager(manager);
}

} // namespace

template<typename Manager, typename Group>
std::unique_ptr<WBRKRemoteCalendarStore> WBRKRemoteManagerOf<Manager, Group>::makeRemote(
    const QString &className, const QString &groupEntity, const QString &allGroupName)
{
    return std::make_unique<WBRKRemoteCalendarStore>(className, groupEntity, allGroupName);
}

template<typename Manager, typename Group>
void WBRKRemoteManagerOf<Manager, Group>::setUp(const QByteArray &data, const WBRKDayWindows &windows)
{
    this->setShouldCreateMetadata(false);
    this->setMetadataDirectoryPath(QString());
    this->setMetadataFileExtension(QString());
    loadFromData(data, windows);
}

template<typename Manager, typename Group>
WBRKRemoteManagerOf<Manager, Group>::~WBRKRemoteManagerOf() = default;

template<typename Manager, typename Group>
bool WBRKRemoteManagerOf<Manager, Group>::loadFromData(const QByteArray &data, const WBRKDayWindows &windows)
{
    // The cache of never-ending sources is rebuilt from what this load adds.
    this->forgetInfiniteSources();
    const std::unique_ptr<WBRKCalendarElementStore> store = remoteReadingStore(this);
    return m_remote->loadFromData(*store, data, windows);
}

template<typename Manager, typename Group>
void WBRKRemoteManagerOf<Manager, Group>::setupFilterNodes(const char *selector)
{
    m_remote->setupFilterNodes(this->managedObjectContext(), selector);
}

template<typename Manager, typename Group>
bool WBRKRemoteManagerOf<Manager, Group>::reset()
{
    m_remote->forget();
    this->resetContents();
    return true;
}

template<typename Manager, typename Group>
bool WBRKRemoteManagerOf<Manager, Group>::isValid() const
{
    return m_remote->isValid();
}

template<typename Manager, typename Group>
void WBRKRemoteManagerOf<Manager, Group>::setIsValid(bool valid)
{
    m_remote->setIsValid(valid);
}

template<typename Manager, typename Group>
Group *WBRKRemoteManagerOf<Manager, Group>::allGroup() const
{
    return qobject_cast<Group *>(m_remote->allGroup());
}

template<typename Manager, typename Group>
void WBRKRemoteManagerOf<Manager, Group>::setAllGroup(Group *group)
{
    m_remote->setAllGroup(group);
}

template<typename Manager, typename Group>
Group *WBRKRemoteManagerOf<Manager, Group>::filtersGroup() const
{
    return qobject_cast<Group *>(m_remote->filtersGroup());
}

template<typename Manager, typename Group>
void WBRKRemoteManagerOf<Manager, Group>::setFiltersGroup(Group *group)
{
    m_remote->setFiltersGroup(group);
}

template<typename Manager, typename Group>
QHash<QString, platform::ManagedObject *> &WBRKRemoteManagerOf<Manager, Group>::filterNodes()
{
    return m_remote->filterNodes();
}

template class WBRKRemoteManagerOf<WBRKEventManager, WBRKEventGroup>;
template class WBRKRemoteManagerOf<WBRKTodoManager, WBRKTodoGroup>;
