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

namespace {

// The keys of values whose value differs from the one in before.
QStringList keysChangedFrom(const QVariantMap &before, const QVariantMap &values)
{
    QStringList keys;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant was = before.value(it.key());
        // An empty text where there was nothing is no change.
        const bool emptyForNothing = !was.isValid() && it.value().typeId() == QMetaType::QString
            && it.value().toString().isEmpty();
        if (was != it.value() && !emptyForNothing)
            keys.append(it.key());
    }
    return keys;
}

} // namespace

QStringList WCLKWorkingCopy::changedKeys() const
{
    return keysChangedFrom(m_original, m_values);
}

bool WCLKWorkingCopy::isTouched() const
{
    return !keysChangedFrom(m_untouched.value_or(m_original), m_values).isEmpty();
}
