#include "WABCategorySortDescriptor.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/ValueComparison.h"

#include <QMetaObject>

#include <algorithm>

namespace {

const QString noCategoryId = QStringLiteral("0");

QStringList storeOrder(qint16 type)
{
    QStringList ids;
    QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
    if (!store || store->metaObject()->indexOfMethod("categoryObjectsContainingType(int,bool)") < 0)
        return ids;
    QList<QObject *> categories;
    QMetaObject::invokeMethod(store, "categoryObjectsContainingType", Qt::DirectConnection,
                              Q_RETURN_ARG(QList<QObject *>, categories), Q_ARG(int, type), Q_ARG(bool, true));
    for (QObject *category : std::as_const(categories))
        ids.append(platform::valueForKey(QVariant::fromValue(category), QStringLiteral("uniqueId")).toString());
    return ids;
}

WABCategorySortDescriptor::CategoryOrder &categoryOrder()
{
    static WABCategorySortDescriptor::CategoryOrder order = storeOrder;
    return order;
}

} // namespace

WABCategorySortDescriptor::WABCategorySortDescriptor(const QString &key, bool ascending, int type)
    : m_key(key), m_ascending(ascending), m_type(type)
{
}

void WABCategorySortDescriptor::setCategoryOrder(CategoryOrder order)
{
    categoryOrder() = order ? std::move(order) : CategoryOrder(storeOrder);
}

WABCategorySortDescriptor::Ranking WABCategorySortDescriptor::ranking() const
{
    Ranking ranks;
    const QStringList ids = categoryOrder()(qint16(m_type));
    for (int i = 0; i < ids.size(); ++i)
        ranks.insert(ids[i], i);
    return ranks;
}

int WABCategorySortDescriptor::compareObject(const QVariant &a, const QVariant &b) const
{
    return compareObject(a, b, ranking());
}

int WABCategorySortDescriptor::compareObject(const QVariant &a, const QVariant &b, const Ranking &ranks) const
{
    int result = 0;
    if (!ranks.isEmpty()) {
        // Without the store nothing ranks and the fallback decides.
        const int none = ranks.value(noCategoryId, -1);
        const auto rankOf = [&](const QVariant &record) {
            return ranks.value(platform::valueForKeyPath(record, m_key).toString(), none);
        };
        const int ra = rankOf(a), rb = rankOf(b);
        result = ra < rb ? -1 : ra > rb ? 1 : 0;
    }
    if (result == 0 && !m_fallbackComparisonKey.isEmpty()) {
        const QVariant va = platform::valueForKey(a, m_fallbackComparisonKey);
        const QVariant vb = platform::valueForKey(b, m_fallbackComparisonKey);
        // Nil first, as the platform's compare: orders it.
        if (platform::isNil(va) || platform::isNil(vb))
            result = platform::isNil(va) == platform::isNil(vb) ? 0 : platform::isNil(va) ? -1 : 1;
        else
            result = platform::compareValues(va, vb).value_or(0);
    }
    return m_ascending ? result : -result;
}

QVariantList WABCategorySortDescriptor::sortedArray(const QVariantList &records) const
{
    const Ranking ranks = ranking();
    // Each record's rank and fallback value are read once, not at every
    // comparison; the order is the one compareObject gives.
    struct Keyed
    {
        int rank;
        QVariant fallback;
        qsizetype index;
    };
    const int none = ranks.value(noCategoryId, -1);
    QList<Keyed> keyed;
    keyed.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QVariant &record = records.at(i);
        const int rank = ranks.isEmpty() ? 0 : ranks.value(platform::valueForKeyPath(record, m_key).toString(), none);
        keyed.append({rank, m_fallbackComparisonKey.isEmpty() ? QVariant()
                                                              : platform::valueForKey(record, m_fallbackComparisonKey),
                      i});
    }
    const auto compareKeyed = [&](const Keyed &a, const Keyed &b) {
        int result = a.rank < b.rank ? -1 : a.rank > b.rank ? 1 : 0;
        if (result == 0 && !m_fallbackComparisonKey.isEmpty()) {
            const bool nilA = platform::isNil(a.fallback);
            const bool nilB = platform::isNil(b.fallback);
            if (nilA || nilB)
                result = nilA == nilB ? 0 : nilA ? -1 : 1;
            else
                result = platform::compareValues(a.fallback, b.fallback).value_or(0);
        }
        return (m_ascending ? result : -result) < 0;
    };
    std::stable_sort(keyed.begin(), keyed.end(), compareKeyed);
    QVariantList sorted;
    sorted.reserve(records.size());
    for (const Keyed &entry : std::as_const(keyed))
        sorted.append(records.at(entry.index));
    return sorted;
}

WABCategorySortDescriptor WABCategorySortDescriptor::reversedSortDescriptor() const
{
    WABCategorySortDescriptor reversed(m_key, !m_ascending, m_type);
    reversed.m_fallbackComparisonKey = m_fallbackComparisonKey;
    return reversed;
}

QVariantMap WABCategorySortDescriptor::encode() const
{
    return {{QStringLiteral("key"), m_key},
            {QStringLiteral("ascending"), m_ascending},
            {QStringLiteral("selector"), QStringLiteral("compare:")},
            {QStringLiteral("categoryType"), qint32(m_type)},
            {QStringLiteral("FallbackComparisonKey"), m_fallbackComparisonKey}};
}

WABCategorySortDescriptor WABCategorySortDescriptor::decode(const QVariantMap &archive)
{
    WABCategorySortDescriptor descriptor(archive.value(QStringLiteral("key")).toString(),
                                         archive.value(QStringLiteral("ascending"), true).toBool(),
                                         archive.value(QStringLiteral("categoryType")).toInt());
    descriptor.m_fallbackComparisonKey = archive.value(QStringLiteral("FallbackComparisonKey")).toString();
    return descriptor;
}

QVariantList WABCategorySortDescriptor::encodeSequential() const
{
    return {m_key, m_ascending, QStringLiteral("compare:"), m_type};
}

WABCategorySortDescriptor WABCategorySortDescriptor::decodeSequential(const QVariantList &archive)
{
    WABCategorySortDescriptor descriptor(archive.value(0).toString(), archive.value(1, true).toBool(),
                                         archive.value(3).toInt());
    descriptor.m_fallbackComparisonKey.clear();
    return descriptor;
}
