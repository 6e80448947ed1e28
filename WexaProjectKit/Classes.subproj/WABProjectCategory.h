#pragma once

#include "platform/objectstore/ManagedObject.h"

// A local record of the project store that stands for one category of the
// category store, by its unique id; "0" stands for "No Category".
class WABProjectCategory : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString uniqueId() const { return valueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
};

inline const QString kWABNoCategoryId = QStringLiteral("0");
