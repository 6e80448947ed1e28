#include "WBRKDependentKeys.h"

WBRKDependentKeys::WBRKDependentKeys(std::initializer_list<std::pair<QString, QStringList>> table)
{
    for (const auto &[derived, keys] : table) {
        m_affecting.insert(derived, QSet<QString>(keys.cbegin(), keys.cend()));
        for (const QString &key : keys)
            m_following[key].append(derived);
    }
}

const QStringList &WBRKDependentKeys::ruleKeys()
{
    static const QStringList keys { QStringLiteral("recurrence"), QStringLiteral("isRecurrence"),
        QStringLiteral("hasRecurrenceRule"), QStringLiteral("isInfiniteRecurrenceRule"),
        QStringLiteral("isIcsDetached") };
    return keys;
}

QSet<QString> WBRKDependentKeys::affecting(const QString &derivedKey) const
{
    return m_affecting.value(derivedKey);
}

const QStringList &WBRKDependentKeys::following(const QString &key) const
{
    static const QStringList none;
    const auto found = m_following.constFind(key);
    return found == m_following.cend() ? none : *found;
}
