#include "platform/addressbook/ABRecord.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABLock.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPropertyRegistry.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QUuid>

namespace platform {

QRecursiveMutex &abLock()
{
    static QRecursiveMutex mutex;
    return mutex;
}

QString abNewUniqueString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool abUniqueIdHasType(const QString &uniqueId, const QString &recordType)
{
    return uniqueId.size() > recordType.size() + 1 && uniqueId.endsWith(recordType)
        && uniqueId.at(uniqueId.size() - recordType.size() - 1) == QLatin1Char(':');
}

ABRecord::ABRecord(const QString &uniqueId, const QString &recordType)
    : m_uniqueId(uniqueId.isEmpty() ? abNewUniqueString() + QLatin1Char(':') + recordType : uniqueId)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_properties.insert(kABCreationDateProperty, now);
    m_properties.insert(kABModificationDateProperty, now);
}

ABRecord::ABRecord(const QString &uniqueId, KeepId) : m_uniqueId(uniqueId) {}

ABRecord::~ABRecord() = default;

bool ABRecord::isKindOfClassNamed(const QString &name) const
{
    const QString cls = className();
    return cls == name || (name == kABGroupRecordType && cls == kABSmartGroupRecordType);
}

QVariant ABRecord::valueForProperty(const QString &property) const
{
    if (property == kABUIDProperty)
        return m_uniqueId;
    QMutexLocker lock(&abLock());
    return m_properties.value(property);
}

bool ABRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    if (property == kABUIDProperty || !value.isValid())
        return false;
    const int type = ABPropertyRegistry::typeOfProperty(className(), property);
    if (type == 0 || !ABPropertyRegistry::valueFitsType(value, type))
        return false;
    QVariant stored = value;
    // A mutable multi-value is kept as the plain (immutable) class.
    if (const auto mv = ABMultiValue::fromVariant(value))
        stored = mv->toVariant();
    QMutexLocker lock(&abLock());
    m_properties.insert(property, stored);
    markChanged();
    return true;
}

bool ABRecord::removeValueForProperty(const QString &property)
{
    if (property == kABUIDProperty)
        return false;
    if (ABPropertyRegistry::typeOfProperty(className(), property) == 0)
        return false;
    QMutexLocker lock(&abLock());
    if (m_properties.remove(property))
        markChanged();
    return true;
}

QVariantMap ABRecord::properties() const
{
    QMutexLocker lock(&abLock());
    return m_properties;
}

void ABRecord::markChanged()
{
    if (m_book)
        m_book->recordChanged(this);
}

} // namespace platform
