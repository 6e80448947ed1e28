#include "WABApproximativeDateSortDescriptor.h"

#include "platform/foundation/KeyValueCoding.h"

#include <cmath>
#include <tuple>

namespace {

int sign(qint64 value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

} // namespace

WABApproximativeDateSortDescriptor::WABApproximativeDateSortDescriptor(const QString &key, bool ascending,
                                                                       double threshold)
    : m_key(key), m_ascending(ascending)
{
    setThreshold(threshold);
}

std::function<WABApproximativeDateSortDescriptor::ObjectComparison(bool ascending)>
WABApproximativeDateSortDescriptor::keyOrder(const QString &key, double threshold)
{
    return [key, threshold](bool ascending) -> ObjectComparison {
        const WABApproximativeDateSortDescriptor descriptor(key, ascending, threshold);
        return [descriptor](const QVariant &a, const QVariant &b) { return descriptor.compareObject(a, b); };
    };
}

void WABApproximativeDateSortDescriptor::setThreshold(double threshold)
{
    Q_ASSERT_X(threshold >= 0, "WABApproximativeDateSortDescriptor setThreshold:",
               "threshold must be > or equal to 0.0");
    m_threshold = std::max(0.0, threshold);
}

int WABApproximativeDateSortDescriptor::compareDates(const QDateTime &a, const QDateTime &b) const
{
    int result = 0;
    if (!a.isValid() || !b.isValid()) {
        result = a.isValid() ? -1 : b.isValid() ? 1 : 0;
    } else if (m_threshold <= 0) {
        result = sign(a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch());
    } else {
        // The slot and the local calendar day both grow with the time, so
        // comparing them in turn orders like the dates themselves except
        // within one slot of one day, which is one equivalence class.
        const auto slot = [this](const QDateTime &date) {
            return std::floor(double(date.toMSecsSinceEpoch()) / 1000.0 / m_threshold);
        };
        const auto keyOf = [&slot](const QDateTime &date) {
            return std::make_tuple(slot(date), date.toLocalTime().date().toJulianDay());
        };
        const auto ka = keyOf(a), kb = keyOf(b);
        result = ka < kb ? -1 : kb < ka ? 1 : 0;
    }
    return m_ascending ? result : -result;
}

int WABApproximativeDateSortDescriptor::compareObject(const QVariant &a, const QVariant &b) const
{
    return compareDates(platform::valueForKeyPath(a, m_key).toDateTime(),
                        platform::valueForKeyPath(b, m_key).toDateTime());
}

WABApproximativeDateSortDescriptor WABApproximativeDateSortDescriptor::reversedSortDescriptor() const
{
    return {m_key, !m_ascending, m_threshold};
}

QVariantMap WABApproximativeDateSortDescriptor::encode() const
{
    return {{QStringLiteral("key"), m_key},
            {QStringLiteral("ascending"), m_ascending},
            {QStringLiteral("selector"), QStringLiteral("compare:")},
            {QStringLiteral("Threshold"), m_threshold}};
}

WABApproximativeDateSortDescriptor WABApproximativeDateSortDescriptor::decode(const QVariantMap &archive)
{
    return {archive.value(QStringLiteral("key")).toString(),
            archive.value(QStringLiteral("ascending"), true).toBool(),
            std::max(0.0, archive.value(QStringLiteral("Threshold")).toDouble())};
}

QVariantList WABApproximativeDateSortDescriptor::encodeSequential() const
{
    return {m_key, m_ascending, QStringLiteral("compare:"), m_threshold};
}

WABApproximativeDateSortDescriptor WABApproximativeDateSortDescriptor::decodeSequential(const QVariantList &archive)
{
    return {archive.value(0).toString(), archive.value(1, true).toBool(), std::max(0.0, archive.value(3).toDouble())};
}
