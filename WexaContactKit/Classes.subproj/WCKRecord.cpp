#include "WCKRecord.h"

#include <mutex>

namespace {

// Lets key paths and predicates read records held in QVariants.
const bool registered = [] {
    platform::registerSharedPointerKeyValueType<WCKRecord>();
    return true;
}();

} // namespace

WCKRecord::~WCKRecord() = default;

int WCKRecord::addChangeObserver(ChangeObserver observer)
{
    std::lock_guard guard(m_observersLock);
    const int token = m_nextToken++;
    m_observers.emplace_back(token, std::move(observer));
    return token;
}

void WCKRecord::removeChangeObserver(int token)
{
    std::lock_guard guard(m_observersLock);
    std::erase_if(m_observers, [token](const auto &entry) { return entry.first == token; });
}

QStringList WCKRecord::keysAffectedByKey(const QString &) const
{
    return {};
}

void WCKRecord::notify(const QString &key, bool prior) const
{
    std::vector<ChangeObserver> observers;
    {
        std::lock_guard guard(m_observersLock);
        for (const auto &entry : m_observers)
            observers.push_back(entry.second);
    }
    if (observers.empty())
        return;
    const QStringList affected = keysAffectedByKey(key);
    for (const auto &observer : observers) {
        observer(key, prior);
        for (const QString &dependent : affected)
            observer(dependent, prior);
    }
}

QVariant WCKRecordToVariant(const WCKRecordPtr &record)
{
    return record ? QVariant::fromValue(record) : QVariant();
}

WCKRecordPtr WCKRecordFromVariant(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<WCKRecordPtr>() ? value.value<WCKRecordPtr>() : nullptr;
}

QVariantList WCKRecordsToVariantList(const QList<WCKRecordPtr> &records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const auto &r : records)
        out << WCKRecordToVariant(r);
    return out;
}
