#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QString>

// Error domains of the consistency rules of the project store.
inline const QString kWABProjectErrorDomain = QStringLiteral("com.norvale.Pelmora.project");
inline const QString kWABProcessErrorDomain = QStringLiteral("com.norvale.Pelmora.Projects");

// Base of the project store's records that check rules of their own at save:
// the platform's validation runs first and then, whatever its answer, the
// record's consistency rules; both must pass.
class WABProjectValidatedObject : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    bool validateForInsert(platform::ObjectStoreError *error) override;
    bool validateForUpdate(platform::ObjectStoreError *error) override;
    // The record's own rules; none by default.
    virtual bool validateConsistency(platform::ObjectStoreError *error);

    // One error of code 1560 listing the new error first, then the earlier
    // one (or, when it already lists several, each of them).
    static platform::ObjectStoreError errorFromOriginalError(
        const platform::ObjectStoreError &original, const platform::ObjectStoreError &error);

    // Typed reads of stored values (nil reads as empty, 0 or NO).
    QString stringValue(const QString &key) const { return valueForKey(key).toString(); }
    int intValue(const QString &key) const { return valueForKey(key).toInt(); }
    bool boolValue(const QString &key) const { return valueForKey(key).toBool(); }
    QDateTime dateValue(const QString &key) const { return valueForKey(key).toDateTime(); }
    // A null text is stored as nil, an empty one as the empty text.
    void setStringValue(const QString &value, const QString &key)
    {
        setValueForKey(value.isNull() ? QVariant() : QVariant(value), key);
    }

protected:
    // Records a broken rule (code 1550 in the domain) into *error, combined
    // with what it already holds; answers false.
    bool failRule(platform::ObjectStoreError *error, const QString &domain, const QString &message) const;
};
