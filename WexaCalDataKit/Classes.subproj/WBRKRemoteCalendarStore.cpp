#include "WBRKRemoteCalendarStore.h"

#include "WBRKCalendarElementStore.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteCalendarLoading.h"
#include "WBRKTodoGroup.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"

using platform::log;

WBRKRemoteCalendarStore::WBRKRemoteCalendarStore(
    const QString &className, const QString &groupEntity, const QString &allGroupName)
    : m_className(className)
    , m_groupEntity(groupEntity)
    , m_allGroupName(allGroupName)
{ }

WBRKRemoteCalendarStore::~WBRKRemoteCalendarStore() = default;

bool WBRKRemoteCalendarStore::loadFromData(
    WBRKCalendarElementStore &store, const QByteArray &data, const WBRKDayWindows &windows)
{
    WBRKManagedObjectContext *context = store.managedObjectContext();
    if (!context || !WBRKRemoteCalendarLoading::loadComponents(store, data, windows))
        return false;
    platform::ObjectStoreError error;
    const bool saved = context->save(&error);
    if (!saved) {
        log(QStringLiteral("%1,loadFromData:createOccurencesOnlyIfIsBetweenDates: error during save:%2\n%3")
                .arg(m_className, error.message, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
    }
    m_isValid = saved;
    return saved;
}

WBRKTodoGroup *WBRKRemoteCalendarStore::insertGroup(WBRKManagedObjectContext *context, qint16 order) const
{
    auto *group = context->insertNewObject<WBRKTodoGroup>(m_groupEntity);
    if (!group)
        return nullptr;
    context->assignObjectToPersistentStore(group, context->inMemoryStore());
    group->setOrder(order);
    group->setIsEditable(false);
    return group;
}

void WBRKRemoteCalendarStore::setupFilterNodes(WBRKManagedObjectContext *context, const char *selector)
{
    if (!context)
        return;
    m_filtersGroup = insertGroup(context, 10);
    if (m_filtersGroup)
        m_filtersGroup->setIsSelectable(false);
    m_allGroup = insertGroup(context, 9);
    if (m_allGroup && !m_allGroupName.isEmpty())
        m_allGroup->setName(m_allGroupName);
    platform::ObjectStoreError error;
    if (!context->save(&error)) {
        log(QStringLiteral("%1,%2 error while saving:%3\n%4")
                .arg(m_className, QLatin1String(selector), error.message, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
    }
}

void WBRKRemoteCalendarStore::forget()
{
    m_allGroup = nullptr;
    // The context forgets the heading record too; it is made again at the next set-up.
    m_filtersGroup = nullptr;
    m_filterNodes.clear();
    m_isValid = false;
}
