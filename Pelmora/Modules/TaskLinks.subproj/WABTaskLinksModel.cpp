#include "WABTaskLinksModel.h"

#include "WABLinkManager.h"

#include "WBRKTodo.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"

#include <algorithm>

namespace {

QString entityOf(const platform::ManagedObject *record)
{
    return record->objectID().entityName();
}

} // namespace

WABTaskLinksModel::WABTaskLinksModel(WABLinkManager *links,
                                     std::function<bool(const platform::ManagedObject *)> isCommunication)
    : m_store(links)
    , m_isCommunication(std::move(isCommunication))
{
}

WABTaskLinksModel::Kind WABTaskLinksModel::kindOf(const platform::ManagedObject *record) const
{
    if (!record)
        return Kind::Other;
    const QString entity = entityOf(record);
    if (entity == QLatin1String("Todo"))
        return Kind::Task;
    if (entity == QLatin1String("Event"))
        return Kind::Event;
    if (m_isCommunication && m_isCommunication(record))
        return Kind::Communication;
    return Kind::Other;
}

bool WABTaskLinksModel::keeps(int filter, Kind kind)
{
    switch (filter) {
    case All:
        return true;
    case Tasks:
        return kind == Kind::Task;
    case Events:
        return kind == Kind::Event;
    case Communications:
        return kind == Kind::Communication;
    default:
        return false;
    }
}

void WABTaskLinksModel::setSourcesArray(const QList<WBRKTodo *> &tasks)
{
    m_sources = tasks;
    rebuild();
}

void WABTaskLinksModel::setFilter(int filter)
{
    platform::UserDefaults::standardUserDefaults().setInteger(filter, filterKey);
    rebuild();
}

void WABTaskLinksModel::rebuild()
{
    m_records.clear();
    if (!isLinkable() || !m_store)
        return;
    const int filter = int(platform::UserDefaults::standardUserDefaults().integerForKey(filterKey));
    for (platform::ManagedObject *record : m_store->objectsLinkedToObject(m_sources.first()))
        if (keeps(filter, kindOf(record)))
            m_records << record;
    std::stable_sort(m_records.begin(), m_records.end(), [](platform::ManagedObject *a, platform::ManagedObject *b) {
        return entityOf(a) < entityOf(b);
    });
}

bool WABTaskLinksModel::acceptsTasks(const QList<platform::ManagedObject *> &tasks) const
{
    if (m_sources.isEmpty())
        return false;
    return std::none_of(tasks.begin(), tasks.end(), [this](platform::ManagedObject *task) {
        return std::any_of(m_sources.begin(), m_sources.end(),
                           [task](WBRKTodo *source) { return static_cast<platform::ManagedObject *>(source) == task; });
    });
}

bool WABTaskLinksModel::dropRecords(const QList<platform::ManagedObject *> &records)
{
    if (m_sources.isEmpty() || !m_store)
        return false;
    WBRKTodo *task = m_sources.last();
    QList<platform::ManagedObject *> all = m_records;
    for (platform::ManagedObject *record : records)
        if (record && record != task && !all.contains(record))
            all << record;
    std::stable_sort(all.begin(), all.end(), [](platform::ManagedObject *a, platform::ManagedObject *b) {
        return entityOf(a) < entityOf(b);
    });
    const bool linked = m_store->link(task, all);
    rebuild();
    return linked;
}

void WABTaskLinksModel::removeLinks(const QList<platform::ManagedObject *> &records)
{
    if (m_sources.isEmpty() || !m_store || records.isEmpty())
        return;
    m_store->unlink(m_sources.last(), records);
    rebuild();
}
