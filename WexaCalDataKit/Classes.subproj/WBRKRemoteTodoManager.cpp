#include "WBRKRemoteTodoManager.h"

#include "WBRKCalendarElementStore.h"
#include "WBRKRemoteCalendarStore.h"
#include "WBRKTodoGroup.h"

namespace {

// The task store's form of the day windows it opens with.
WBRKOccurrenceWindows occurrenceWindows(const WBRKDayWindows &windows)
{
    switch (windows.kind) {
    case WBRKDayWindows::Kind::NoExpansion:
        return WBRKOccurrenceWindows::none();
    case WBRKDayWindows::Kind::Ranges:
        return WBRKOccurrenceWindows::between(windows.ranges);
    case WBRKDayWindows::Kind::All:
        break;
    }
    return WBRKOccurrenceWindows::all();
}

} // namespace

WBRKRemoteTodoManager::WBRKRemoteTodoManager(const QByteArray &data, const WBRKDayWindows &windows, QObject *parent)
    : WBRKTodoManager(QString(), occurrenceWindows(windows), parent)
    , m_remote(std::make_unique<WBRKRemoteCalendarStore>(
          QStringLiteral("WBRKRemoteTodoManager"), QStringLiteral("TodoGroup"), QStringLiteral("All Tasks")))
{
    setShouldCreateMetadata(false);
    setMetadataDirectoryPath(QString());
    setMetadataFileExtension(QString());
    loadFromData(data, windows);
}

WBRKRemoteTodoManager::~WBRKRemoteTodoManager() = default;

bool WBRKRemoteTodoManager::loadFromData(const QByteArray &data, const WBRKDayWindows &windows)
{
    // The cache of never-ending sources is rebuilt from what this load adds.
    forgetInfiniteSources();
    const std::unique_ptr<WBRKCalendarElementStore> store = WBRKCalendarElementStore::forTodoManager(this);
    return m_remote->loadFromData(*store, data, windows);
}

void WBRKRemoteTodoManager::setupTaskFilterNodes()
{
    m_remote->setupFilterNodes(managedObjectContext(), "setupTaskFilterNodes");
}

bool WBRKRemoteTodoManager::reset()
{
    m_remote->forget();
    resetContents();
    return true;
}

bool WBRKRemoteTodoManager::isValid() const
{
    return m_remote->isValid();
}
void WBRKRemoteTodoManager::setIsValid(bool valid)
{
    m_remote->setIsValid(valid);
}
WBRKTodoGroup *WBRKRemoteTodoManager::allTaskGroup() const
{
    return m_remote->allGroup();
}
void WBRKRemoteTodoManager::setAllTaskGroup(WBRKTodoGroup *group)
{
    m_remote->setAllGroup(group);
}
WBRKTodoGroup *WBRKRemoteTodoManager::filtersGroup() const
{
    return m_remote->filtersGroup();
}
void WBRKRemoteTodoManager::setFiltersGroup(WBRKTodoGroup *group)
{
    m_remote->setFiltersGroup(group);
}
QHash<QString, platform::ManagedObject *> &WBRKRemoteTodoManager::taskFilterNodes()
{
    return m_remote->filterNodes();
}
