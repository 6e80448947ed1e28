#include "WCLKWorkingCopy.h"

WCLKWorkingCopy::WCLKWorkingCopy(const QVariantMap &values, QObject *parent)
    : QObject(parent)
    , m_original(values)
    , m_values(values)
{
}

QVariant WCLKWorkingCopy::valueForKey(const QString &key) const
{
    return m_values.value(key);
}

bool WCLKWorkingCopy::setValueForKey(const QVariant &value, const QString &key)
{
    if (m_values.contains(key) && m_values.value(key) == value)
        return true;
    m_values.insert(key, value);
    Q_EMIT valueChanged(key);
    return true;
}

QStringList WCLKWorkingCopy::changedKeys() const
{
    QStringList keys;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QVariant before = m_original.value(it.key());
        // An empty text where there was nothing is no change.
        const bool emptyForNothing = !before.isValid() && it.value().typeId() == QMetaType::QString
            && it.value().toString().isEmpty();
        if (before != it.value() && !emptyForNothing)
            keys.append(it.key());
    }
    return keys;
}
