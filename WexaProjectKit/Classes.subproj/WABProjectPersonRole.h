#pragma once

#include "platform/objectstore/ManagedObject.h"

namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// The role a contact plays in a step ("ContactRole"); roles are matched by
// their summary when a step is loaded from its dictionary form.
class WABProjectPersonRole : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString summary() const { return valueForKey(QStringLiteral("summary")).toString(); }
    void setSummary(const QString &text) { setValueForKey(text, QStringLiteral("summary")); }
    QString textualDescription() const
    {
        return valueForKey(QStringLiteral("textualDescription")).toString();
    }
    void setTextualDescription(const QString &text)
    {
        setValueForKey(text.isNull() ? QVariant() : QVariant(text), QStringLiteral("textualDescription"));
    }
    QString uniqueId() const { return valueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }

    // {"summary", "uniqueId", "textualDescription" when set}.
    QVariantMap dictionaryRepresentation() const;

    // The role itself in its own context; elsewhere the role of that context
    // with the same unique id, made when there is none.
    WABProjectPersonRole *duplicateInManagedObjectContext(
        platform::ManagedObjectContext *context, platform::PersistentStore *store) const;

    void awakeFromInsert() override;
};
