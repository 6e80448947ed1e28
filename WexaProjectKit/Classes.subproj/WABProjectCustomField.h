#pragma once

#include "WABProjectValidation.h"

class WABProject;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// A named value of a project ("Estimated Budget" and the like).
class WABProjectCustomField : public WABProjectValidatedObject
{
    Q_OBJECT

public:
    using WABProjectValidatedObject::WABProjectValidatedObject;

    QString label() const { return stringValue(QStringLiteral("label")); }
    void setLabel(const QString &label) { setStringValue(label, QStringLiteral("label")); }
    QString value() const { return stringValue(QStringLiteral("value")); }
    void setValue(const QString &value) { setStringValue(value, QStringLiteral("value")); }
    QDateTime dtstamp() const { return dateValue(QStringLiteral("dtstamp")); }
    void setDtstamp(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtstamp")); }
    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &uniqueId) { setStringValue(uniqueId, QStringLiteral("uniqueId")); }
    WABProject *project() const;

    // A copy in the context, assigned to the store, stamped now. It keeps the
    // unique id unless newIdentity asks for a new one.
    WABProjectCustomField *duplicateInManagedObjectContext(platform::ManagedObjectContext *context,
        platform::PersistentStore *store, bool newIdentity = false) const;

    // {"uniqueId", "label", "value" when set}.
    QVariantMap dictionaryRepresentation() const;

    void awakeFromInsert() override;
};
